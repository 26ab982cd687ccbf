#include "table/formula_references.h"

#include <algorithm>
#include <cstdint>

#include "platform/cp437.h"

namespace thb {
namespace {

// Of the digits behind an "F", only this many are read as the field number.
constexpr size_t kFieldNumberDigits = 10;

// The digits of `field` as a reference of `width` read digits had them: as many digits as the
// number needs, or all `width` of them, zeros in front, where the old ones began with a zero.
std::string DigitsLike(int field, std::string_view old_digits) {
  std::string digits = std::to_string(field);
  if (old_digits.size() > 1 && old_digits[0] == '0' && digits.size() < old_digits.size()) {
    digits.insert(0, old_digits.size() - digits.size(), '0');
  }
  return digits;
}

}  // namespace

std::optional<FieldReference> ReadFieldReference(std::string_view text) {
  if (text.size() < 2 || (text[0] != 'F' && text[0] != 'f') || !IsDigit(text[1])) {
    return std::nullopt;
  }
  size_t digits = 1;
  while (1 + digits < text.size() && IsDigit(text[1 + digits])) ++digits;
  const size_t width = std::min(digits, kFieldNumberDigits);
  uint64_t n = 0;
  for (size_t i = 0; i < width; ++i) n = n * 10 + static_cast<uint64_t>(text[1 + i] - '0');
  if (n < 1 || n > static_cast<uint64_t>(kFieldsPerSubject)) return std::nullopt;
  return FieldReference{static_cast<int>(n), 1 + digits, width};
}

std::optional<std::string> RenameFieldReferences(std::string_view text, const FieldRenaming& to,
                                                 size_t capacity) {
  std::string renamed;
  size_t at = 0;
  while (at < text.size()) {
    const std::optional<FieldReference> reference = ReadFieldReference(text.substr(at));
    if (!reference) {
      renamed += text[at++];
      continue;
    }
    const int field = to[static_cast<size_t>(reference->field)];
    renamed += text[at];  // the F as it was typed
    renamed += DigitsLike(field, text.substr(at + 1, reference->width));
    renamed += text.substr(at + 1 + reference->width, reference->size - 1 - reference->width);
    at += reference->size;
  }
  while (renamed.size() > text.size() && !renamed.empty() && renamed.back() == ' ') {
    renamed.pop_back();
  }
  if (renamed.size() < text.size()) renamed.resize(text.size(), ' ');
  if (renamed.size() > capacity) return std::nullopt;
  return renamed;
}

}  // namespace thb
