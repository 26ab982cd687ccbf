// Form fields and dialogs: how a program declares one of its variables for editing on the screen
// (screen/form_entry.h edits them). A field names the variable it edits and its type, where it
// sits in the current window, how wide it is shown, which characters may be typed, and its
// colours, status line and help window. A dialog is a small window holding one field.
// The variable is bound by reference (or through two accessor functions for a text kept in
// another form); the field never owns it. Nothing here draws.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

namespace thb {

class MenuSystem;

enum class FormFieldType : uint8_t {
  kByte = 0,         // unsigned 8-bit
  kWord = 1,         // unsigned 16-bit
  kShortInt = 2,     // signed 8-bit
  kInteger = 3,      // signed 16-bit
  kLongInt = 4,      // signed 32-bit
  kReal = 5,         // floating point
  kNumLockText = 6,  // text typed with Num Lock on
  kChar = 7,         // one character
  kText = 8,
};

// Typeable characters.
enum CharacterSet : uint8_t {
  kDigits = 1,        // 0-9
  kSignedDigits = 2,  // + - 0-9
  kRealChars = 3,     // + - . 0-9 E e
  kPrintable = 4,     // blank to ~
  kHexDigits = 5,     // 0-9 A-F a-f
  kFileName = 6,      // the characters of DOS file names
  kPathName = 7,      // kFileName with : and backslash
  kWildcardPath = 8,  // kPathName with * and ?
  // kPrintable and the letters and signs of the code page's upper half (é, ü, £), which a
  // choice menu's texts hold as thb's text fields do.
  kTextCharacters = 9,
};
bool InCharacterSet(int set, uint8_t ch);

// A text variable kept somewhere a plain std::string reference cannot reach (a record field).
struct TextAccessor {
  std::function<std::string()> get;
  std::function<void(std::string_view)> set;
};

// The variable a field edits. Types 0 and 7 take a uint8_t, 1 uint16_t, 2 int8_t, 3 int16_t,
// 4 int32_t, 5 double, 6 and 8 a std::string or a TextAccessor. A variable of another kind than
// the field's type is shown as it converts and stored with the type's range.
using FieldVariable = std::variant<std::monostate, uint8_t*, uint16_t*, int8_t*, int16_t*, int32_t*,
                                   double*, std::string*, TextAccessor>;

// What a check sees: the text typed, and its converted value for the numeric types.
struct FormValue {
  std::string text;
  int32_t integer = 0;  // integer types and kChar
  double real = 0;      // kReal
};

// The program's check: 0 accepts the value, any other number is the message that rejects it.
using FieldCheck = std::function<int(MenuSystem&, const FormValue&)>;
// Called after every key is read while the field is edited, before the key is handled.
using FieldKeyHook = std::function<void(MenuSystem&)>;

inline constexpr int kAlignLeft = 8;
inline constexpr int kAlignRight = 9;

struct FormField {
  FieldVariable variable;
  FormFieldType type = FormFieldType::kText;
  int row = 1, column = 1;  // in the current window's interior
  int width = 1;            // columns shown
  int max_length = 1;       // characters that may be entered; 1 = one-character replace
  int decimals = 0;         // reals: digits after the point; negative = exponent form
  int character_set = kPrintable;
  FieldKeyHook key_hook;
  FieldCheck check;
  int alignment = kAlignLeft;  // kAlignLeft, anything else right-justified when not edited
  uint8_t normal_attr = 0x07;
  uint8_t edit_attr = 0x70;
  int status_line = 0;
  int help_number = 0;
};

struct Dialog {
  std::string title;
  int row = 0, column = 0;  // 0 = under the menu item that opens it
  uint8_t border_attr = 0x07;
  int border_style = 2;
  FormField field;
};

}  // namespace thb
