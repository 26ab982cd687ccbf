// Turns the rows of an import into records of one subject, exactly as the data window builds
// a record it adds: 254 characters, each data field's characters at its position, blanks
// everywhere else. Columns are matched to fields by their names (subject_columns.h): in any
// order, a column no field has is a problem, a field without a column stays blank, computed
// columns are passed over. Every value is read by its field's type (value_forms.h), and every
// value that does not read is a problem of its own, so one run tells everything to mend.
// Pure: it reads the definitions and builds records; it never touches the table's lists.
#pragma once

#include <vector>

#include "table/record.h"
#include "table/table_definitions.h"
#include "tools/import_input.h"

namespace thb {

struct ImportedRecords {
  std::vector<Record> records;  // one per row, in the input's order
  std::vector<ImportProblem> problems;
};

ImportedRecords BuildImportedRecords(const TableDefinitions& definitions, int subject,
                                     const ImportInput& input);

}  // namespace thb
