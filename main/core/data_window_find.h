// Finding a record from the data window: F3 (as an extended key) or Ctrl-F opens a one-line
// entry "Find:" on the data window's last row, and Enter shows the first record after the
// current one (wrapping past the last) in which a data field's value, as the data window shows
// it, contains the typed text with the letter case ignored. Shift-F3, or F3 with nothing typed,
// finds the next record with the last text found. Nothing found: the beep and "Not found".
// The search itself is pure (FindRecord and ShownFieldValue), so it is tested and measured
// without a screen; nothing here changes a record.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "fields/shown_values.h"
#include "main/core/data_window_fields.h"
#include "main/core/data_window_state.h"
#include "table/record_list.h"
#include "table/table_definitions.h"

namespace thb {

struct Thb;

inline constexpr int kFindEntryLength = 30;
inline constexpr std::string_view kFindPrompt = "Find: ";
inline constexpr std::string_view kNotFoundMessage = "Not found";

// The value of data field j (1..18) of the subject in a record text as the data window shows
// it: the cells of its picture (text, dates, month and year, phone, number, dollar), or a
// choice field's entry text (its menu's first entry while nothing is chosen). Empty for fields
// that store nothing.
std::string ShownFieldValue(const TableDefinitions& definitions, int subject, int j,
                            const RecordText& text);

// The position (from 1) of the first record after position `after` (0: from the first),
// wrapping past the last and ending with record `after` itself, in which some data field's
// shown value contains `text`, letter case ignored; 0 when none does or `text` is empty.
size_t FindRecord(const TableDefinitions& definitions, int subject, const RecordList& list,
                  size_t after, std::string_view text);

// The find command of the data window: `next` (Shift-F3) searches again with the last text
// without asking for one.
void FindCommand(Thb& thb, DataWindowState& state, bool next);

}  // namespace thb
