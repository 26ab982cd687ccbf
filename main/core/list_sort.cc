#include "main/core/list_sort.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "fields/date_window.h"
#include "table/field_type.h"

namespace thb {
namespace {

enum class KeyKind { kText, kDate, kMonthYear, kValue };

KeyKind KindOf(const ListColumn& column) {
  if (column.formula) return KeyKind::kValue;
  switch (column.shown.type) {
    case FieldType::kDate:
      return KeyKind::kDate;
    case FieldType::kMonthYear:
      return KeyKind::kMonthYear;
    case FieldType::kNumber:
    case FieldType::kDollar:
      return KeyKind::kValue;
    default:
      return KeyKind::kText;
  }
}

// Indices 0..n-1 sorted by their keys, equal keys by index; and which equal the one before.
template <typename Key>
void SortByKeys(const std::vector<Key>& keys, std::vector<uint32_t>& order,
                std::vector<bool>& same_as_before) {
  order.resize(keys.size());
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(), [&keys](uint32_t a, uint32_t b) {
    if (keys[a] < keys[b]) return true;
    if (keys[b] < keys[a]) return false;
    return a < b;
  });
  same_as_before.assign(order.size(), false);
  for (size_t i = 1; i < order.size(); ++i) {
    same_as_before[i] = !(keys[order[i - 1]] < keys[order[i]]);
  }
}

}  // namespace

ColumnOrder::ColumnOrder(const ListColumn& column, const RecordList& records,
                         const ComputedOf& computed) {
  const size_t n = records.size();
  switch (KindOf(column)) {
    case KeyKind::kText: {
      std::vector<std::string> keys(n);
      for (size_t i = 0; i < n; ++i) {
        keys[i] = FoldedCase(CellValue(column, records[i].text, nullptr));
      }
      SortByKeys(keys, ascending_, same_as_before_);
      break;
    }
    case KeyKind::kDate:
    case KeyKind::kMonthYear: {
      const bool with_day = KindOf(column) == KeyKind::kDate;
      std::vector<int64_t> keys(n);
      for (size_t i = 0; i < n; ++i) {
        keys[i] = DateOrderKey(
            CharactersAt(records[i].text, column.shown.position, column.shown.length), with_day);
      }
      SortByKeys(keys, ascending_, same_as_before_);
      break;
    }
    case KeyKind::kValue: {
      std::vector<double> keys(n);
      for (size_t i = 0; i < n; ++i) {
        if (column.formula) {
          keys[i] = computed ? computed(i).Get(column.j) : 0;
        } else {
          const auto type = static_cast<uint8_t>(column.shown.type);
          keys[i] = FieldValueOfText(
              type, CharactersAt(records[i].text, column.shown.position, column.shown.length));
        }
      }
      SortByKeys(keys, ascending_, same_as_before_);
      break;
    }
  }
}

std::vector<uint32_t> ColumnOrder::Descending() const {
  // The runs of equal values from the last to the first, each run in its own (stored) order.
  std::vector<uint32_t> order;
  order.reserve(ascending_.size());
  size_t end = ascending_.size();
  while (end > 0) {
    size_t start = end - 1;
    while (start > 0 && same_as_before_[start]) --start;
    order.insert(order.end(), ascending_.begin() + static_cast<long>(start),
                 ascending_.begin() + static_cast<long>(end));
    end = start;
  }
  return order;
}

}  // namespace thb
