// A subject's records as exported files hold them: its columns (subject_columns.h) and, per
// record in the order the data window shows them (sorted), the value of each column
// (value_forms.h; formula fields computed as the data window computes them). Written out as
// CSV (a header row of the column names, then one row per record) or JSON (the subject's
// index, title and fields, and its records as objects keyed by column name, amounts as
// numbers written exactly, an empty amount as null).
// While it exports, it reads every value back as import would and says where a record would
// not come back byte for byte (an amount typed with a point, a date the calendar lacks, a
// choice beyond its menu), so that no loss goes unnoticed.
// A subject with papers gets one more column, "Papers", the stored names of each record's papers.
// Pure: reads the table, returns texts.
#pragma once

#include <string>
#include <vector>

#include "table/table_state.h"
#include "tools/subject_columns.h"

namespace thb {

struct SubjectExport {
  int subject = 0;
  std::string title;  // UTF-8, as CleanTitle gives it
  std::vector<SubjectColumn> columns;
  std::vector<std::vector<std::string>> rows;  // one value per column
  // Records that an import of this export would not give back byte for byte, and why.
  std::vector<std::string> losses;
  // Where the subject has papers (the link loaded): the papers column's name, and per row the
  // stored names of the record's papers, blank-separated: what lets an import give each record
  // its papers back, whatever was edited in its fields.
  std::string papers_column;
  std::vector<std::string> papers;
};

// The name of the column that carries the papers: "Papers", or "Papers (THB)" where a field
// has that title.
std::string PapersColumnName(const SubjectDefinition& subject);

SubjectExport ExportSubject(const TableState& state, int subject);

std::string FormatCsv(const SubjectExport& exported);
// One subject: {"subject": .., "title": .., "fields": [..], "records": [..]}.
std::string FormatJson(const TableDefinitions& definitions, const SubjectExport& exported);
// Several: {"subjects": [ one subject each ]}.
std::string FormatJson(const TableDefinitions& definitions,
                       const std::vector<SubjectExport>& subjects);

}  // namespace thb
