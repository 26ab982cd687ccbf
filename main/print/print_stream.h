// The printed stream of a subject: the bytes a print run sends to the printer, built from the
// table state alone. A report is a page header (the subject's title spaced out in enlarged print,
// then the two heading lines), a block of lines per record at the print lines and columns of the
// layout, sub-totals where a break field changes, the accumulators' totals at the end, and a form
// feed and a new header whenever the lines used pass the lines per page. Blank forms are page
// headers and, per form, one line of title and underscores per data field.
// Lines end in CR LF, as DOS sent them to the printer; the printer codes are sent as stored.
//
// Pure: the bytes go to a PrintOutput; nothing here draws, reads a key or opens a file, so the
// whole stream is tested byte for byte. The progress window and the printer belong to the caller.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "main/print/print_layout.h"
#include "main/print/printed_values.h"
#include "table/record_list.h"
#include "table/table_definitions.h"

namespace thb {

inline constexpr std::string_view kPrintLineEnd = "\r\n";

// Where the stream goes.
class PrintOutput {
 public:
  virtual ~PrintOutput() = default;
  virtual void Send(std::string_view bytes) = 0;
};

// Collects the stream in memory.
class StringPrintOutput final : public PrintOutput {
 public:
  void Send(std::string_view bytes) override { bytes_.append(bytes); }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// What a print run prints: the definitions and codes, the subject, its records in list order.
struct PrintSource {
  const TableDefinitions& table;
  int subject = 0;
  const RecordList& records;

  const SubjectDefinition& definition() const { return table.subject(subject); }
  const PrinterCodes& codes() const { return table.printer_codes; }
};

// One report, record by record: Begin, then Record(i) for each record first to last, then End.
class ReportPrinter {
 public:
  ReportPrinter(const PrintSource& source, PrintOutput& out);

  // The first page header; the running totals start at 0.
  void Begin();
  // Record i of the list: its lines, its sub-totals, and a new page once the page is full.
  void Record(size_t i);
  // The accumulators' totals and the last form feed.
  void End();

  int lines_used() const { return lines_used_; }

 private:
  enum class Pass { kRecord, kSubtotal, kTotal };

  void PageHeader();
  void Walk(Pass pass, size_t i);
  bool ActsOn(Pass pass, int j, size_t i);
  void PutValue(int j, const thb::Record& record);
  void PutTotal(int j);
  void AddToRunningTotal(int j, const thb::Record& record);
  bool GroupEndsAt(int j, size_t i) const;
  bool SumsANumberField(int j) const;
  void NewLineBuffer();
  void Place(int column, std::string_view text);
  void Send(std::string_view bytes) { out_.Send(bytes); }
  void EndLine() { out_.Send(kPrintLineEnd); }

  const PrintSource& source_;
  PrintOutput& out_;
  PrintLayout layout_;
  PrintedValues values_;
  std::string line_;
  int lines_used_ = 0;
  bool content_ = false;
  bool break_ = false;
  int line_end_ = 0;  // the last column written on the line, 0 while it is empty
  // One per field number, in hundredths. 64 bits: no household's records can overflow them.
  std::array<int64_t, kFieldsPerSubject> running_{};
};

// The page header alone, as every report and blank-form page begins.
void PrintPageHeader(const PrintSource& source, PrintOutput& out);

// The whole report, without a progress display.
void PrintReport(const PrintSource& source, PrintOutput& out);

// Blank forms: how many lines a form takes and how many forms a page holds (63 lines a page).
int LinesPerBlankForm(const SubjectDefinition& subject);
int BlankFormsPerPage(const SubjectDefinition& subject);
// `count` forms, `BlankFormsPerPage` to a page, each page behind its header and ended by a form
// feed.
void PrintBlankForms(const PrintSource& source, int count, PrintOutput& out);

// The reset code that ends every print run.
void PrintReset(const PrinterCodes& codes, PrintOutput& out);

// The running total's reading of a summed field: blanks and points removed, the rest a signed
// whole number of hundredths; false when it does not read (empty, another character, or beyond
// 64 bits).
bool ReadRunningTotalValue(std::string_view characters, int64_t* hundredths);

}  // namespace thb
