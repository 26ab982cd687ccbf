// Drives a form of three fields with fuzzer-chosen types, widths, lengths, decimals, character
// sets and keys. Editing must never crash or write outside the screen, and a value is stored
// only within its type's range and the field's maximum length.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/headless_console.h"
#include "screen/menu_system.h"

namespace {

// The extended keys the form and its fields answer to, and some they do not.
constexpr uint8_t kExtendedKeys[] = {
    thb::scan::kHome,      thb::scan::kEnd,      thb::scan::kLeft,    thb::scan::kRight,
    thb::scan::kUp,        thb::scan::kDown,     thb::scan::kDel,     thb::scan::kIns,
    thb::scan::kPgUp,      thb::scan::kPgDn,     thb::scan::kTab,     thb::scan::kCtrlLeft,
    thb::scan::kCtrlRight, thb::scan::kCtrlHome, thb::scan::kCtrlEnd, thb::scan::kF1,
    thb::scan::kF1 + 4};

struct KeysRanOut : std::runtime_error {
  KeysRanOut() : std::runtime_error("keys ran out") {}
};

// Ends the run as soon as the form waits for a key that the input does not have.
class FuzzProgram : public thb::MenuProgram {
 public:
  explicit FuzzProgram(thb::HeadlessConsole& console) : console_(console) {}
  void Idle(thb::MenuSystem&) override {
    if (console_.keys_left() == 0) throw KeysRanOut();
  }

 private:
  thb::HeadlessConsole& console_;
};

struct Variables {
  uint8_t byte = 7;
  uint16_t word = 300;
  int8_t shortint = -5;
  int16_t integer = -300;
  int32_t longint = 70000;
  double real = 12.5;
  std::string text = "some text";
  uint8_t ch = 'A';
};

thb::FieldVariable VariableOf(Variables& v, thb::FormFieldType type) {
  switch (type) {
    case thb::FormFieldType::kByte:
      return &v.byte;
    case thb::FormFieldType::kWord:
      return &v.word;
    case thb::FormFieldType::kShortInt:
      return &v.shortint;
    case thb::FormFieldType::kInteger:
      return &v.integer;
    case thb::FormFieldType::kLongInt:
      return &v.longint;
    case thb::FormFieldType::kReal:
      return &v.real;
    case thb::FormFieldType::kChar:
      return &v.ch;
    default:
      return &v.text;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kFieldBytes = 5;
  constexpr int kFields = 3;
  if (size < kFieldBytes * kFields) return 0;
  thb::HeadlessConsole console;
  thb::Video video(console);
  video.InitVideo();
  thb::Windows windows(video, thb::WindowConfig::Installer());
  FuzzProgram program(console);
  thb::MenuSystem menus(windows, program);
  menus.StartMenus(0x07, true);
  menus.SetMessage(2, " Invalid entry");
  windows.OpenWindow(3, 2, 20, 78, 0x30, 0x3F, 2, 14);

  Variables variables;
  for (int n = 1; n <= kFields; ++n) {
    const uint8_t* wanted = data + (n - 1) * kFieldBytes;
    thb::FormField& f = menus.forms().field(n);
    f.type = static_cast<thb::FormFieldType>(wanted[0] % 9);
    f.variable = VariableOf(variables, f.type);
    f.row = 1 + n * 3;
    f.column = 1 + wanted[1] % 40;
    f.width = wanted[2] % 36;
    f.max_length = wanted[3] % 120;
    f.decimals = static_cast<int8_t>(wanted[4]) / 8;
    f.character_set = wanted[4] % 9;
    f.alignment = (wanted[1] & 0x80) ? thb::kAlignLeft : thb::kAlignRight;
  }
  data += kFieldBytes * kFields;
  size -= kFieldBytes * kFields;
  for (size_t i = 0; i < size; ++i) {
    const uint8_t b = data[i];
    if (b >= 0xF0) {
      console.PressKey({0, kExtendedKeys[(b - 0xF0) % sizeof kExtendedKeys]});
    } else if (b != 0) {
      console.PressKey({b, 0});
    }
  }
  int current = 1;
  try {
    menus.forms().RunForm(1, kFields, current);
  } catch (const KeysRanOut&) {
  } catch (const thb::KeyScriptExhausted&) {
  }
  if (current < 1 || current > kFields) std::abort();
  // A stored text is never longer than the longest of the fields' maximum lengths.
  size_t longest = 0;
  for (int n = 1; n <= kFields; ++n) {
    longest = std::max(longest, static_cast<size_t>(menus.forms().field(n).max_length));
  }
  if (variables.text != "some text" && variables.text.size() > longest) std::abort();
  return 0;
}
