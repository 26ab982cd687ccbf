/*
 * Drives a HeadlessConsole with no terminal: keys are queued as a script, then read back with the
 * scan codes a PC would give. Running the script dry, by reading or by endless polling, ends in
 * KeyScriptExhausted rather than a hang. Time moves through delays, tones and idle polls, so clock
 * results are exact. Screen tests write cells straight into page memory and read them back as text
 * and attributes.
 */
#include "platform/headless_console.h"

#include <gtest/gtest.h>

#include "platform/key_names.h"

namespace thb {
namespace {

// Short for the tables below.
constexpr auto Ext = PcKey::Extended;

// Checks keys_left before each read, because ReadKey throws once the script is empty.
std::vector<PcKey> Drain(HeadlessConsole& console) {
  std::vector<PcKey> keys;
  while (console.keys_left() > 0) keys.push_back(console.ReadKey());
  return keys;
}

TEST(HeadlessConsoleScript, NamesPressKeysAndOtherTextIsTyped) {
  HeadlessConsole console;
  // Key names are matched whole and by case: "End" would be a key, but "end" is typed as three
  // letters. Typed() forces typing even for a name such as "F2".
  console.Keys({"F2", "Ac e", "Enter", "12", "Shift-Tab", "Ctrl-End", "Alt-I", "Esc", "end",
                Typed("F2"), PcKey{0, 99}, "é"});
  std::vector<PcKey> expected = {Ext(60),   {'A', 30}, {'c', 46}, {' ', 57}, {'e', 18},
                                 {13, 28},  {'1', 2},  {'2', 3},  Ext(15),   Ext(117),
                                 Ext(23),   {27, 1},   {'e', 18}, {'n', 49}, {'d', 32},
                                 {'F', 33}, {'2', 3},  Ext(99),   {0x82, 0}};
  EXPECT_EQ(Drain(console), expected);
}

TEST(HeadlessConsoleScript, ReadKeyThrowsWhenTheScriptRunsOut) {
  HeadlessConsole console;
  console.Keys({"x"});
  EXPECT_EQ(console.ReadKey(), (PcKey{'x', 45}));
  EXPECT_THROW(console.ReadKey(), KeyScriptExhausted);
}

TEST(HeadlessConsoleScript, TextWithoutACodeIsRefused) {
  HeadlessConsole console;
  EXPECT_THROW(console.Keys({"日本"}), std::invalid_argument);
}

TEST(HeadlessConsoleScript, KeyWaitingLeavesTheKeyAndEndsAnEndlessIdleLoop) {
  HeadlessConsole console;
  console.Keys({"a"});
  EXPECT_TRUE(console.KeyWaiting());
  EXPECT_EQ(console.keys_left(), 1u);
  console.ReadKey();
  // An idle poll lets one tick pass; a program that never stops polling is ended.
  EXPECT_FALSE(console.KeyWaiting());
  EXPECT_EQ(console.clock_milliseconds(), HeadlessConsole::kIdlePollMilliseconds);
  // Only the exception leaves this loop; without a limit on idle polls the test would never
  // finish.
  EXPECT_THROW(
      {
        for (;;) console.KeyWaiting();
      },
      KeyScriptExhausted);
}

TEST(HeadlessConsoleClock, DelaysAndTonesMoveTheClockAndAreRecorded) {
  HeadlessConsole console;
  console.SetTime({23, 59, 59, 50});
  console.Delay(400);
  console.Tone(220, 100);
  EXPECT_EQ(console.delayed_milliseconds(), 400);
  EXPECT_EQ(console.tones(), (std::vector<ToneRecord>{{220, 100}}));
  // 23:59:59.50 + 0.5 s wraps to midnight exactly, like the BIOS count.
  TimeOfDay t = console.Now();
  // Packs the four fields into one number, which is zero only when all of them are.
  EXPECT_EQ(t.hour * 1000000 + t.minute * 10000 + t.second * 100 + t.hundredths, 0);
  EXPECT_EQ(console.BiosTicks(), 0u);
  console.SetTime({1, 0, 0, 0});
  EXPECT_EQ(console.BiosTicks(), 65543u);  // one hour: 3600 s x 18.2065 ticks
  EXPECT_EQ(console.presents(), 2);
}

TEST(HeadlessConsoleScreen, RowsReadBackAsTextAndAttributes) {
  HeadlessConsole console(50);
  ASSERT_EQ(console.Screen().rows(), 50);
  // Row 3, column 5: two rows of 80 cells plus 4, at two bytes a cell, is offset 328.
  uint8_t* cells = console.Screen().page(0) + (2 * 80 + 4) * 2;
  cells[0] = 0xC9;  // ╔
  cells[1] = 0x1F;
  cells[2] = 0x00;  // the PC shows code 0 as a blank
  // Eight bytes, not columns: four blanks, three for the UTF-8 corner, one for code 0.
  EXPECT_EQ(console.Row(3).substr(0, 8), "    ╔ ");
  EXPECT_EQ(console.RowBytes(3).size(), 80u);
  EXPECT_EQ(console.Attr(3, 5), 0x1F);
  EXPECT_EQ(console.Attr(3, 6), 0x07);
}

TEST(HeadlessConsoleScreen, PresentHookSeesTheScreenBeforeEachWait) {
  HeadlessConsole console;
  std::vector<uint8_t> seen;
  // The hook runs inside ReadKey, so each read records the letter written just before it.
  console.SetPresentHook([&](const PcScreen& screen) { seen.push_back(screen.ch(1, 1)); });
  console.Keys({"a", "b"});
  console.Screen().page(0)[0] = 'X';
  console.ReadKey();
  console.Screen().page(0)[0] = 'Y';
  console.ReadKey();
  EXPECT_EQ(seen, (std::vector<uint8_t>{'X', 'Y'}));
}

TEST(HeadlessConsoleScreen, BiosProfileChoosesTheAdapter) {
  HeadlessConsole mono(AdapterProfile::Monochrome());
  EXPECT_EQ(mono.VideoBios().GetVideoMode().mode & 0x7F, 7);
  HeadlessConsole vga(43);
  // The BIOS data area holds the row count less one, so 43 rows read as 42.
  EXPECT_EQ(vga.VideoBios().ReadByte(Bios::kDataSegment, Bios::kRowsMinusOneByte), 42);
}

}  // namespace
}  // namespace thb
