// The built-in default table the installer starts from and writes into a new table file: the
// eleven predefined subjects with their fields, the thirteen windows, the three choice menus
// and the Epson printer codes; the formula table is empty. Data, not code.
#pragma once

#include "table/table_definitions.h"

namespace thb {

inline constexpr int kDefaultSubjectCount = 11;

TableDefinitions DefaultTable();

}  // namespace thb
