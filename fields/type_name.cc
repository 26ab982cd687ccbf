#include "fields/type_name.h"

#include <array>

namespace thb {
namespace {

constexpr std::array<std::string_view, 11> kTypeNames = {
    "none           ", "formula        ", "subtotal       ", "accumulator    ",
    "text           ", "date - mm/dd/yy", "date - mmyy    ", "number         ",
    "dollar         ", "phone          ", "choice         ",
};

constexpr bool AllNamesAreFullWidth() {
  for (std::string_view name : kTypeNames) {
    if (name.size() != kTypeNameWidth) return false;
  }
  return true;
}
static_assert(AllNamesAreFullWidth());

}  // namespace

std::string_view TypeName(uint8_t code) {
  return code < kTypeNames.size() ? kTypeNames[code] : kTypeNames[0];
}

}  // namespace thb
