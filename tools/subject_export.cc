#include "tools/subject_export.h"

#include <algorithm>

#include "fields/computed_fields.h"
#include "fields/computed_values.h"
#include "fields/record_text.h"
#include "platform/cp437.h"
#include "table/field_type.h"
#include "tools/csv.h"
#include "tools/file_text.h"
#include "tools/json_document.h"
#include "tools/value_forms.h"

namespace thb {
namespace {

constexpr char kBlank = ' ';

// The characters a record holds for a field, as long as the field (blanks where the text
// ends early), so that they compare with what an import builds.
std::string StoredCharacters(const Record& record, const FieldDefinition& field) {
  std::string characters(record.FieldText(field.position, field.length));
  characters.resize(field.length, kBlank);
  return characters;
}

// Why a record would not come back byte for byte from its exported values, or nothing.
std::string LossOf(const TableDefinitions& definitions, const SubjectDefinition& subject,
                   const std::vector<SubjectColumn>& columns, const Record& record,
                   const std::vector<std::string>& values) {
  // Filled by field number, as an import fills it. The first loss found ends the check, so a
  // record gives at most one message.
  EntryValues entry{};
  for (size_t c = 0; c < columns.size(); ++c) {
    if (columns[c].computed) continue;
    const FieldDefinition& field = subject.field(columns[c].field);
    const auto where = [&] { return "column " + JsonString(columns[c].name) + ": "; };
    std::string reason;
    std::optional<std::string> characters =
        ImportedCharacters(field, definitions.choice_table, values[c], &reason);
    if (!characters) return where() + JsonString(values[c]) + " would be refused: " + reason;
    // Reading without an error is not enough: the value may convert to other characters than those
    // stored, so both are compared at the full field length.
    const std::string stored = StoredCharacters(record, field);
    if (*characters != stored) {
      return where() + "the stored " + JsonString(Cp437ToUtf8(stored)) + " would come back as " +
             JsonString(Cp437ToUtf8(*characters));
    }
    entry[static_cast<size_t>(columns[c].field - 1)] = std::move(*characters);
  }
  // Each data field has matched on its own by now; comparing the whole text also catches
  // characters between or after the fields, which no column carries.
  if (!(BuildRecordText(subject, entry) == record.text)) {
    return "the characters outside its fields would come back as blanks, in a text of 254";
  }
  return "";
}

// Picks the fields whose values JsonRecord writes without quotes. It goes by the type alone, so
// each value of such a field must be empty or a valid JSON number.
bool IsNumeric(uint8_t type) {
  const FieldType t = FieldTypeOf(type);
  return t == FieldType::kNumber || t == FieldType::kDollar || t == FieldType::kFormula;
}

std::string Indent(int depth) {
  return std::string(static_cast<size_t>(depth) * 2, ' ');
}

// `keys` are the column names as JSON strings, made once for all records.
std::string JsonRecord(const SubjectExport& exported, const std::vector<std::string>& keys,
                       const std::vector<std::string>& values, const std::string* papers) {
  std::string out = "{";
  for (size_t c = 0; c < exported.columns.size(); ++c) {
    if (c > 0) out += ", ";
    out += keys[c];
    out += ": ";
    const std::string& value = values[c];
    if (!IsNumeric(exported.columns[c].type)) {
      out += JsonString(value);
    } else {
      out += value.empty() ? "null" : value;  // the numerals are written exactly
    }
  }
  if (papers != nullptr) {
    out += (exported.columns.empty() ? "" : ", ") + JsonString(exported.papers_column) + ": " +
           JsonString(*papers);
  }
  return out + "}";
}

std::string JsonField(const TableDefinitions& definitions, const SubjectExport& exported,
                      const SubjectColumn& column) {
  const FieldDefinition& field = definitions.subject(exported.subject).field(column.field);
  std::string out = "{\"line\": " + std::to_string(column.field) +
                    ", \"title\": " + JsonString(column.name) +
                    ", \"type\": " + JsonString(FieldTypeName(field.type));
  if (column.computed) {
    // In a formula field, length serves to look up the formula's text, so it is not written out as
    // a length.
    const std::string_view formula = FormulaTextOf(definitions, field.length);
    out += ", \"formula\": " + JsonString(Cp437ToUtf8(TrimBlanks(formula)));
  } else {
    out += ", \"length\": " + std::to_string(field.length);
  }
  return out + "}";
}

void AppendJsonSubject(std::string& out, const TableDefinitions& definitions,
                       const SubjectExport& exported, int depth) {
  const std::string in = Indent(depth + 1);
  const std::string in2 = Indent(depth + 2);
  out += "{\n" + in + "\"subject\": " + std::to_string(exported.subject) + ",\n";
  out += in + "\"title\": " + JsonString(exported.title) + ",\n";
  out += in + "\"fields\": [";
  for (size_t c = 0; c < exported.columns.size(); ++c) {
    out += (c > 0 ? ",\n" : "\n") + in2 + JsonField(definitions, exported, exported.columns[c]);
  }
  out += (exported.columns.empty() ? "" : "\n" + in) + "],\n";
  out += in + "\"records\": [";
  std::vector<std::string> keys;
  for (const SubjectColumn& column : exported.columns) keys.push_back(JsonString(column.name));
  for (size_t r = 0; r < exported.rows.size(); ++r) {
    out += r > 0 ? ",\n" : "\n";
    out += in2;
    out += JsonRecord(exported, keys, exported.rows[r],
                      exported.papers.empty() ? nullptr : &exported.papers[r]);
  }
  out += (exported.rows.empty() ? "" : "\n" + in) + "]\n" + Indent(depth) + "}";
}

constexpr std::string_view kPapersColumn = "Papers";

}  // namespace

SubjectExport ExportSubject(const TableState& state, int subject_index) {
  const TableDefinitions& definitions = state.definitions;
  const SubjectDefinition& subject = definitions.subject(subject_index);
  SubjectExport exported;
  exported.subject = subject_index;
  exported.title = CleanTitle(subject.title.view());
  exported.columns = SubjectColumns(subject);
  if (state.papers.HasPapers(subject_index)) exported.papers_column = PapersColumnName(subject);
  // The data window's order: the records sorted as it sorts them when it opens.
  RecordList records;
  if (const RecordList* list = state.list(subject_index)) records = *list;
  records.Sort();
  ComputedFields computed(definitions, subject_index, records);
  exported.rows.reserve(records.size());
  for (size_t r = 0; r < records.size(); ++r) {
    const Record& record = records[r];
    const FieldValues* values = nullptr;
    std::vector<std::string> row;
    row.reserve(exported.columns.size());
    for (const SubjectColumn& column : exported.columns) {
      const FieldDefinition& field = subject.field(column.field);
      if (column.computed) {
        if (values == nullptr) values = &computed.Compute(record);
        row.push_back(ExportedComputedValue(values->Get(column.field)));
      } else {
        row.push_back(ExportedValue(field, definitions.choice_table,
                                    record.FieldText(field.position, field.length)));
      }
    }
    if (state.papers.HasPapers(subject_index)) {
      std::string names;
      for (const PaperEntry* paper : state.papers.PapersOf(subject_index, record.text.view())) {
        names += (names.empty() ? "" : " ") + paper->stored;
      }
      exported.papers.push_back(std::move(names));
    }
    std::string loss = LossOf(definitions, subject, exported.columns, record, row);
    if (!loss.empty()) exported.losses.push_back("record " + std::to_string(r + 1) + ", " + loss);
    exported.rows.push_back(std::move(row));
  }
  return exported;
}

std::string PapersColumnName(const SubjectDefinition& subject) {
  const std::vector<SubjectColumn> columns = SubjectColumns(subject);
  const bool taken = std::any_of(columns.begin(), columns.end(), [](const SubjectColumn& c) {
    return SameIgnoringCase(c.name, kPapersColumn);
  });
  return taken ? std::string(kPapersColumn) + " (THB)" : std::string(kPapersColumn);
}

std::string FormatCsv(const SubjectExport& exported) {
  std::string out;
  std::vector<std::string> header;
  for (const SubjectColumn& column : exported.columns) header.push_back(column.name);
  const bool with_papers = !exported.papers.empty();
  if (with_papers) header.push_back(exported.papers_column);
  AppendCsvRecord(out, header);
  for (size_t r = 0; r < exported.rows.size(); ++r) {
    if (!with_papers) {
      AppendCsvRecord(out, exported.rows[r]);
      continue;
    }
    std::vector<std::string> row = exported.rows[r];
    row.push_back(exported.papers[r]);
    AppendCsvRecord(out, row);
  }
  return out;
}

std::string FormatJson(const TableDefinitions& definitions, const SubjectExport& exported) {
  std::string out;
  AppendJsonSubject(out, definitions, exported, 0);
  return out + "\n";
}

std::string FormatJson(const TableDefinitions& definitions,
                       const std::vector<SubjectExport>& subjects) {
  std::string out = "{\n  \"subjects\": [";
  for (size_t s = 0; s < subjects.size(); ++s) {
    out += s > 0 ? ",\n    " : "\n    ";
    AppendJsonSubject(out, definitions, subjects[s], 2);
  }
  return out + (subjects.empty() ? "" : "\n  ") + "]\n}\n";
}

}  // namespace thb
