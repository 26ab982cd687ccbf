#include "tools/record_import.h"

#include <array>
#include <map>
#include <optional>
#include <string>

#include "fields/record_text.h"
#include "tools/file_text.h"
#include "tools/json_document.h"
#include "tools/subject_columns.h"
#include "tools/value_forms.h"

namespace thb {
namespace {

// The largest size_t, which no index into the input's columns reaches, so that column 0 stays
// usable as a real column.
constexpr size_t kNoColumn = static_cast<size_t>(-1);
// Characters of a value repeated in a message; a longer one is cut.
constexpr size_t kShownValueLimit = 40;

std::string ShownValue(std::string_view value) {
  if (value.size() <= kShownValueLimit) return JsonString(value);
  // The limit counts bytes, so the cut may fall inside a UTF-8 character. With a two-byte
  // character at bytes 39 and 40, value[40] is a continuation byte and the cut moves back to 39,
  // leaving that character out.
  size_t cut = kShownValueLimit;
  while (cut > 0 && (static_cast<uint8_t>(value[cut]) & 0xC0) == 0x80) --cut;  // whole characters
  return JsonString(std::string(value.substr(0, cut)) + "…");
}

using FieldColumns = std::array<size_t, kFieldsPerSubject>;

// Which input column fills each field; problems for columns that fill none or the same.
FieldColumns MatchColumns(const SubjectDefinition& subject, const ImportInput& input,
                          std::vector<ImportProblem>& problems) {
  FieldColumns column_of;
  column_of.fill(kNoColumn);
  const std::vector<SubjectColumn> columns = SubjectColumns(subject);
  for (size_t c = 0; c < input.columns.size(); ++c) {
    const std::string& name = input.columns[c];
    if (TrimBlanks(name).empty()) {
      problems.push_back({0, "", "column " + std::to_string(c + 1) + " has no name"});
      continue;
    }
    const ColumnMatch match = MatchColumn(subject, columns, name);
    if (match.kind == ColumnMatch::Kind::kComputed) continue;  // worked out anew when shown
    if (match.kind == ColumnMatch::Kind::kUnknown) {
      problems.push_back({0, name,
                          "is no field of the subject " +
                              JsonString(CleanTitle(subject.title.view())) +
                              " (its fields: " + ListColumnNames(columns) + ")"});
      continue;
    }
    // Fields are numbered from 1 and the array from 0, so field 7 uses slot 6. The first column to
    // claim a slot keeps it.
    size_t& slot = column_of[static_cast<size_t>(match.field - 1)];
    if (slot != kNoColumn) {
      problems.push_back(
          {0, name, "names the same field as the column " + JsonString(input.columns[slot])});
      continue;
    }
    slot = c;
  }
  return column_of;
}

}  // namespace

ImportedRecords BuildImportedRecords(const TableDefinitions& definitions, int subject_index,
                                     const ImportInput& input) {
  ImportedRecords result;
  const SubjectDefinition& subject = definitions.subject(subject_index);
  const FieldColumns column_of = MatchColumns(subject, input, result.problems);
  if (!result.problems.empty()) return result;  // the rows cannot be read against the fields
  result.records.reserve(input.rows.size());
  for (const InputRow& row : input.rows) {
    EntryValues values{};
    bool whole = true;
    for (int j = 1; j <= kFieldsPerSubject; ++j) {
      const size_t c = column_of[static_cast<size_t>(j - 1)];
      if (c == kNoColumn || c >= row.values.size() || !row.values[c]) continue;  // stays blank
      const std::string& value = *row.values[c];
      std::string reason;
      std::optional<std::string> characters =
          ImportedCharacters(subject.field(j), definitions.choice_table, value, &reason);
      if (!characters) {
        result.problems.push_back({row.row, input.columns[c], ShownValue(value) + " " + reason});
        whole = false;
        continue;
      }
      values[static_cast<size_t>(j - 1)] = std::move(*characters);
    }
    if (!whole) continue;
    Record record;
    record.subject = static_cast<uint8_t>(subject_index);
    record.text = BuildRecordText(subject, values);
    result.records.push_back(record);
    result.rows.push_back(row.row);
  }
  return result;
}

namespace {

// A record's text as 254 characters, blanks behind a shorter one, as the data window builds it.
std::string FullText(const Record& record) {
  std::string text(record.text.view());
  text.resize(kRecordTextCapacity, ' ');
  return text;
}

}  // namespace

ImportComparison CompareWithSubject(const ImportedRecords& imported, const RecordList& existing) {
  RecordList shown = existing;
  shown.Sort();  // numbered as the data window shows them
  std::multimap<std::string, size_t> unmatched;
  for (size_t r = 0; r < shown.size(); ++r) unmatched.emplace(FullText(shown[r]), r + 1);
  ImportComparison result;
  for (size_t i = 0; i < imported.records.size(); ++i) {
    result.all.push_back(i);
    const auto found = unmatched.find(FullText(imported.records[i]));
    if (found == unmatched.end()) {
      result.added.push_back(i);
      continue;
    }
    result.same.push_back({imported.rows[i], found->second});
    unmatched.erase(found);
  }
  result.gone = unmatched.size();
  return result;
}

}  // namespace thb
