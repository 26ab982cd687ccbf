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
#include "table/record_list.h"
#include "table/table_definitions.h"
#include "tools/import_input.h"

namespace thb {

struct ImportedRecords {
  std::vector<Record> records;  // one per row, in the input's order
  std::vector<size_t> rows;     // the row each came from, as the input numbers it
  std::vector<ImportProblem> problems;
};

ImportedRecords BuildImportedRecords(const TableDefinitions& definitions, int subject,
                                     const ImportInput& input);

// How the imported records stand to those a subject holds: which rows equal a record already
// there (by every character of the 254, blanks making up a shorter text), which do not, and
// how many records no row equals. Records are numbered as the data window shows them (sorted,
// from 1); each record answers for one row only, so a row given twice is the same once and new
// once.
struct ImportComparison {
  struct Same {
    size_t row = 0;     // as the input numbers it
    size_t record = 0;  // in the data window's order
  };
  std::vector<Same> same;
  std::vector<size_t> added;  // indices into ImportedRecords::records: rows no record equals
  std::vector<size_t> all;    // every index, in the input's order
  size_t gone = 0;            // records of the subject no row equals
};
ImportComparison CompareWithSubject(const ImportedRecords& imported, const RecordList& existing);

}  // namespace thb
