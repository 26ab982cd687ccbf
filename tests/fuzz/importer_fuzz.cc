// Fuzzes the importer: whatever the bytes, read as CSV and as JSON against a subject with a
// field of every type, reading never reads or writes out of bounds, never hangs and never
// throws; and whatever it accepts comes out of an export and back in, in both formats, as the
// very same records, with no record the export would call a loss.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tests/tools/all_types_table.h"
#include "tools/import_input.h"
#include "tools/record_import.h"
#include "tools/subject_export.h"

namespace {

using thb::testing::kAllTypesSubject;

std::vector<thb::Record> Import(const thb::TableDefinitions& table, thb::InputFormat format,
                                std::string_view bytes, bool* accepted) {
  thb::ImportInput input;
  std::vector<thb::ImportProblem> problems;
  *accepted = false;
  if (!thb::ReadImportInput(format, bytes, "Everything & More", &input, &problems)) return {};
  thb::ImportedRecords imported = thb::BuildImportedRecords(table, kAllTypesSubject, input);
  *accepted = problems.empty() && imported.problems.empty();
  return imported.records;
}

void CheckComesBack(const thb::TableDefinitions& table, const std::vector<thb::Record>& records) {
  thb::TableState state;
  state.definitions = table;
  thb::PrepareListsAndRoutines(state);
  state.context.subject = kAllTypesSubject;
  for (const thb::Record& record : records) {
    if (record.text.length() != thb::kRecordTextCapacity) std::abort();
    thb::AppendRecord(state, record);
  }
  const thb::SubjectExport exported = thb::ExportSubject(state, kAllTypesSubject);
  if (!exported.losses.empty()) std::abort();
  thb::RecordList sorted = *state.list(kAllTypesSubject);
  sorted.Sort();
  const std::string texts[] = {thb::FormatCsv(exported), thb::FormatJson(table, exported)};
  const thb::InputFormat formats[] = {thb::InputFormat::kCsv, thb::InputFormat::kJson};
  for (int f = 0; f < 2; ++f) {
    bool accepted = false;
    const std::vector<thb::Record> again = Import(table, formats[f], texts[f], &accepted);
    if (!accepted || again != sorted.ToVector()) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const thb::TableDefinitions kTable = thb::testing::AllTypesTable();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (thb::InputFormat format : {thb::InputFormat::kCsv, thb::InputFormat::kJson}) {
    bool accepted = false;
    const std::vector<thb::Record> records = Import(kTable, format, bytes, &accepted);
    if (accepted) CheckComesBack(kTable, records);
  }
  return 0;
}
