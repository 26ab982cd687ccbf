#include "screen/form_conversion.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <type_traits>

#include "screen/form_entry.h"

namespace thb {
namespace {

// The first code of the code page's upper half: letters with accents, signs, frames.
constexpr uint8_t kFirstUpperHalf = 0x80;

struct Range {
  int64_t low = 0, high = 0;
};

// The range of each integer type; the 32-bit type takes whatever converts.
std::optional<Range> IntegerRange(FormFieldType type) {
  switch (type) {
    case FormFieldType::kByte:
      return Range{0, 255};
    case FormFieldType::kWord:
      return Range{0, 65535};
    case FormFieldType::kShortInt:
      return Range{-128, 127};
    case FormFieldType::kInteger:
      return Range{-32768, 32767};
    case FormFieldType::kLongInt:
      return Range{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
    // Types that are not integers have no range, which makes ConvertFieldText refuse them if they
    // get as far as its integer branch.
    default:
      return std::nullopt;
  }
}

bool IsTextType(FormFieldType type) {
  return type == FormFieldType::kText || type == FormFieldType::kNumLockText;
}

// What the variable holds, whatever its kind.
struct Held {
  // Tells which one of the members below holds the value; the others stay at zero or empty.
  enum class Kind { kNone, kInteger, kReal, kText } kind = Kind::kNone;
  int64_t integer = 0;
  double real = 0;
  std::string text;
};

Held ReadVariable(const FieldVariable& variable) {
  Held held;
  // A null pointer or a missing getter leaves kNone, which loads as empty text. The last branch
  // takes every alternative not named before it as a pointer to an integer.
  std::visit(
      [&held](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>) {
        } else if constexpr (std::is_same_v<V, double*>) {
          if (v) held = {Held::Kind::kReal, 0, *v, {}};
        } else if constexpr (std::is_same_v<V, std::string*>) {
          if (v) held = {Held::Kind::kText, 0, 0, *v};
        } else if constexpr (std::is_same_v<V, TextAccessor>) {
          if (v.get) held = {Held::Kind::kText, 0, 0, v.get()};
        } else {
          if (v) held = {Held::Kind::kInteger, static_cast<int64_t>(*v), 0, {}};
        }
      },
      variable);
  return held;
}

std::string Cut(std::string text) {
  if (text.size() > FormEntry::kMaxText) text.resize(FormEntry::kMaxText);
  return text;
}

// The Pascal real's 11 significant digits: at most 10 after the point in exponent form.
constexpr int kMaxExponentDecimals = 10;
// Sign, first digit, point and "E+00" take seven of the width.
constexpr int kExponentOverhead = 7;
// A tighter limit than double's own: ParseReal refuses 1E39 although a double can hold it.
constexpr double kLargestReal = 1.7e38;

// The sign is taken off by hand because from_chars accepts no plus. What remains must be digits to
// the very end, so "+-5", "12a" and a lone "-" fail. The negative side reaches one further:
// -2147483648 converts, 2147483648 does not.
std::optional<int64_t> ParseInteger(std::string_view text) {
  if (text.empty()) return std::nullopt;
  size_t start = 0;
  bool negative = false;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    start = 1;
  }
  std::string_view digits = text.substr(start);
  if (digits.empty()) return std::nullopt;
  uint64_t value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  // Beyond 32 bits nothing converts; the type's range is tested by the caller.
  if (value > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) + (negative ? 1 : 0)) {
    return std::nullopt;
  }
  return negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
}

std::optional<double> ParseReal(std::string_view text) {
  // Only the characters a number is written with: no blanks, no hex, no inf or nan words.
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e')) {
      return std::nullopt;
    }
  }
  // strtod needs a terminating null, which a string_view does not promise.
  std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  // The character test lets through misplaced signs and unfinished exponents; strtod stops early
  // on them, as after the 1 of "1E" or "1-2", and the text is refused.
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  if (!std::isfinite(value) || std::fabs(value) > kLargestReal) return std::nullopt;
  return value;
}

// The cast keeps only what fits T: 300 put in a uint8_t would become 44. The range tested in
// ConvertFieldText is that of the field's type, not of T.
template <typename T>
void StoreInteger(T* target, int64_t value) {
  if (target) *target = static_cast<T>(value);
}

}  // namespace

// Prefers fixed form and falls back to exponent form when that is wider than the field or
// `decimals` is negative. With width 8 and 2 decimals, 3.14159 gives "3.14", but 1234567 would
// need the ten characters of "1234567.00" and becomes "1.2E+06". Exponent form keeps at least one
// decimal, so in a field narrower than 7 the text is longer than the width.
std::string RealText(double value, int width, int decimals) {
  char buffer[400];
  if (decimals >= 0) {
    std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, value);
    std::string_view fixed(buffer);
    if (static_cast<int>(fixed.size()) <= width) {
      return std::string(fixed.substr(std::min(fixed.find_first_not_of(' '), fixed.size())));
    }
  }
  // printf's exponent form is the Pascal one without its leading blank.
  const int digits = std::clamp(width - kExponentOverhead, 1, kMaxExponentDecimals);
  std::snprintf(buffer, sizeof buffer, "%.*E", digits, value);
  return buffer;
}

std::string LoadFieldText(const FormField& field) {
  const Held held = ReadVariable(field.variable);
  switch (held.kind) {
    case Held::Kind::kNone:
      return {};
    case Held::Kind::kText:
      if (field.type == FormFieldType::kChar) return held.text.substr(0, 1);
      return Cut(held.text);
    case Held::Kind::kReal:
      return Cut(RealText(held.real, field.width, field.decimals));
    case Held::Kind::kInteger:
      if (field.type == FormFieldType::kChar) {
        // Gives one character even for code 0, so the text is not empty then.
        return std::string(1, static_cast<char>(static_cast<uint8_t>(held.integer)));
      }
      if (field.type == FormFieldType::kReal) {
        return Cut(RealText(static_cast<double>(held.integer), field.width, field.decimals));
      }
      return std::to_string(held.integer);
  }
  return {};
}

std::optional<FormValue> ConvertFieldText(const FormField& field, std::string_view text) {
  FormValue value;
  value.text = std::string(text);
  if (field.type == FormFieldType::kChar) {
    // An empty character field converts to code 0 and is not refused.
    value.integer = text.empty() ? 0 : static_cast<uint8_t>(text[0]);
    return value;
  }
  if (IsTextType(field.type)) return value;
  if (field.type == FormFieldType::kReal) {
    std::optional<double> real = ParseReal(text);
    if (!real) return std::nullopt;
    value.real = *real;
    return value;
  }
  std::optional<Range> range = IntegerRange(field.type);
  std::optional<int64_t> integer = ParseInteger(text);
  // ParseInteger accepts anything within 32 bits, so the narrower types are held to their limits
  // here: "256" parses but fails for kByte.
  if (!range || !integer || *integer < range->low || *integer > range->high) return std::nullopt;
  value.integer = static_cast<int32_t>(*integer);
  return value;
}

void StoreFieldValue(const FormField& field, const FormValue& value) {
  std::string text = value.text;
  // Rebuilt from the code, so an empty character field is stored as one character of code 0, if
  // max_length leaves room for it.
  if (field.type == FormFieldType::kChar) text = std::string(1, static_cast<char>(value.integer));
  const size_t room = static_cast<size_t>(std::max(field.max_length, 0));
  if (text.size() > room) text.resize(room);
  const bool real = field.type == FormFieldType::kReal;
  // An integer variable under a real field gets the nearest whole number, halves going away from
  // zero: 2.5 stores 3 and -2.5 stores -3.
  const int64_t integer = real ? static_cast<int64_t>(std::llround(value.real)) : value.integer;
  std::visit(
      [&](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>) {
        } else if constexpr (std::is_same_v<V, double*>) {
          if (v) *v = real ? value.real : static_cast<double>(value.integer);
        } else if constexpr (std::is_same_v<V, std::string*>) {
          // Text and character fields store the text cut to max_length; number fields store it as
          // typed, uncut.
          if (v)
            *v = IsTextType(field.type) || field.type == FormFieldType::kChar ? text : value.text;
        } else if constexpr (std::is_same_v<V, TextAccessor>) {
          if (v.set)
            v.set(IsTextType(field.type) || field.type == FormFieldType::kChar ? text : value.text);
        } else {
          StoreInteger(v, integer);
        }
      },
      field.variable);
}

bool InCharacterSet(int set, uint8_t ch) {
  const bool digit = ch >= '0' && ch <= '9';
  const bool letter = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
  auto one_of = [ch](std::string_view chars) {
    return chars.find(static_cast<char>(ch)) != std::string_view::npos;
  };
  switch (set) {
    case kDigits:
      return digit;
    case kSignedDigits:
      return digit || one_of("+-");
    case kRealChars:
      return digit || one_of("+-.Ee");
    case kPrintable:
      return ch >= 0x20 && ch <= 0x7E;
    case kTextCharacters:
      return InCharacterSet(kPrintable, ch) || ch >= kFirstUpperHalf;
    case kHexDigits:
      return digit || (ch >= 'A' && ch <= 'F') || (ch >= 'a' && ch <= 'f');
    case kFileName:
      return digit || letter || one_of("!#$%&'()-.@^_`{}~");
    case kPathName:
      return InCharacterSet(kFileName, ch) || one_of(":\\");
    case kWildcardPath:
      return InCharacterSet(kPathName, ch) || one_of("*?");
    default:
      return false;
  }
}

}  // namespace thb
