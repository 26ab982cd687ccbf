#include "screen/keys.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/program_end.h"
#include "tests/support/screen_reader.h"

namespace thb {
namespace {

// A console that hands out the given keys, records tones and has nothing else behind it: the
// key reading never asks for more.
class ScriptedKeys final : public Console {
 public:
  explicit ScriptedKeys(std::vector<PcKey> keys) : keys_(keys.begin(), keys.end()) {}
  PcScreen& Screen() override { return screen_; }
  // A reference must be returned and there is no BIOS here, so a call stops the test run.
  Bios& VideoBios() override { std::abort(); }
  PcKey ReadKey() override {
    // ADD_FAILURE records the message but does not leave the function. The abort must follow,
    // because front() on an empty deque is undefined.
    if (keys_.empty()) ADD_FAILURE() << "read past the scripted keys";
    if (keys_.empty()) std::abort();
    PcKey key = keys_.front();
    keys_.pop_front();
    return key;
  }
  bool KeyWaiting() override { return !keys_.empty(); }
  void Delay(int) override {}
  void Present() override {}
  void Tone(int hertz, int ms) override { tones.emplace_back(hertz, ms); }
  TimeOfDay Now() override { return {}; }
  uint32_t BiosTicks() override { return 0; }
  ShiftState Shifts() override { return {}; }

  std::vector<std::pair<int, int>> tones;

 private:
  std::deque<PcKey> keys_;
  PcScreen screen_;
};

PcKey Char(uint8_t ch, uint8_t scan = 0) {
  return {ch, scan};
}
// A character of 0 marks an extended key; its identity is then in the scan code.
PcKey Extended(uint8_t scan) {
  return {0, scan};
}

TEST(Keys, CommandFormGivesCharacterOrScanCodeWithTheFlag) {
  const struct {
    PcKey key;
    uint8_t code;
    bool extended;
  } cases[] = {
      {Char('P', 25), 'P', false},  // a typed P: its character, flag clear
      {Extended(80), 80, true},     // Down: same code, flag set
      {Extended(15), 15, true},     // Shift-Tab
      {Char(13, 28), 13, false},    // Enter
      {Char(3, 46), 3, false},      // Ctrl-C is an ordinary key here
      {Extended(132), 132, true},   // Ctrl-PgUp
      {Char(0xE1), 0xE1, false},    // a code page 437 letter
  };
  for (const auto& c : cases) {
    ScriptedKeys console({Extended(59), c.key});
    KeyState keys;
    ReadCommandKey(console, keys);  // F1 first: the flag must be overwritten, not kept
    EXPECT_EQ(ReadCommandKey(console, keys), c.code) << int(c.key.ch) << "/" << int(c.key.scan);
    EXPECT_EQ(keys.last_key, c.code);
    EXPECT_EQ(keys.extended, c.extended) << int(c.key.ch) << "/" << int(c.key.scan);
  }
}

// F1 has scan code 59 and becomes 59 + 128 = 187. Ctrl-PgUp is already 132 and stays as it is,
// since adding 128 would overflow the byte. Characters pass unchanged, 0xFF included.
TEST(Keys, EditorFormLiftsScanCodesBelow128) {
  const struct {
    PcKey key;
    uint8_t code;
  } cases[] = {
      {Extended(59), editor_key::kF1},
      {Extended(15), editor_key::kShiftTab},
      {Extended(72), editor_key::kUp},
      {Extended(83), editor_key::kDel},
      {Extended(117), editor_key::kCtrlEnd},
      {Extended(132), editor_key::kCtrlPgUp},
      {Char('P', 25), 'P'},
      {Char(27, 1), editor_key::kEsc},
      {Char(8, 14), editor_key::kBackspace},
      {Char(0xFF), 0xFF},
  };
  for (const auto& c : cases) {
    ScriptedKeys console({c.key});
    EXPECT_EQ(ReadEditorKey(console), c.code) << int(c.key.ch) << "/" << int(c.key.scan);
  }
  // Literal numbers pin the constants down: the table above would still pass if they and the
  // reader changed together.
  EXPECT_EQ(editor_key::kF1, 187);
  EXPECT_EQ(editor_key::kCtrlHome, 247);
  EXPECT_EQ(editor_key::kCtrlPgUp, 132);
}

TEST(Keys, CtrlCInEditorFormEndsWithTheFatalMessageOnRow25) {
  ScriptedKeys console({Char(3, 46)});
  PcScreen& screen = console.Screen();
  for (int col = 1; col <= 80; ++col) {  // something on row 25 that must be cleared
    screen.page(0)[(24 * 80 + col - 1) * 2] = 'x';
    screen.page(0)[(24 * 80 + col - 1) * 2 + 1] = 0x1E;
  }
  screen.page(0)[(23 * 80) * 2] = 'y';
  try {
    ReadEditorKey(console);
    FAIL() << "Ctrl-C did not end the program";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exit_code, 0);
  }
  const ScreenReader shown(screen);
  EXPECT_EQ(shown.Cells(25, 1, 80),
            std::string("Program terminated by user") + std::string(54, ' '));
  std::string grey;  // light grey on black, every cell of the row
  for (int col = 1; col <= 80; ++col) grey += "07";
  EXPECT_EQ(shown.AttrRow(25), grey);
  EXPECT_EQ(screen.cursor_row(), 25);
  EXPECT_EQ(screen.cursor_col(), 27);
  EXPECT_EQ(screen.ch(24, 1), 'y');  // nothing above row 25 is touched
}

TEST(Keys, BeepIsOneToneOf220HertzFor100Milliseconds) {
  ScriptedKeys console({});
  Beep(console);
  ASSERT_EQ(console.tones.size(), 1u);
  EXPECT_EQ(console.tones[0], std::make_pair(220, 100));
}

}  // namespace
}  // namespace thb
