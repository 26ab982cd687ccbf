// The itemized report of one subject (thbtool report): a table with a column per chosen field
// and a row per record, each value as the data window shows it (a choice its entry's text, a
// formula its computed value, a date with its slashes), amounts in full with their grouping
// commas rather than cut to the screen's picture; optionally grouped by one field's value,
// with a sub-total line per group for every amount column and grand totals at the end, which
// are the sums the subject's accumulators show for the same fields.
// Then laid out on pages: the column widths fitted to the paper's width (a long text wraps
// within its column, an amount is never cut), portrait where the columns fit, landscape where
// they need it, and the rows cut into pages, each with the subject's title, the table file's
// name, the report's date, the header row and "Page n of m".
// Pure: reads the table, returns texts (UTF-8).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "table/table_state.h"

namespace thb {

struct ReportRequest {
  int subject = 0;
  std::vector<std::string> columns;  // field titles as typed; none: the default columns
  std::optional<std::string> group;  // the field whose value groups the rows
  std::vector<std::string> sort;     // fields the rows are sorted by, in turn
  // A last column naming each record's papers (the names the user gave them), from the papers
  // link of `state` (papers_link.h).
  bool papers = false;
};

struct ReportColumn {
  int field = 0;  // 1..18; 0 for the papers column
  uint8_t type = 0;
  std::string title;    // UTF-8, as CleanTitle gives it
  bool amount = false;  // number, dollar or formula: right-aligned and summed
};

struct ReportRow {
  enum class Kind : uint8_t { kItem, kSubtotal, kTotal };
  Kind kind = Kind::kItem;
  std::string label;               // sub-total and total lines: what they sum
  std::vector<std::string> cells;  // one per column; empty where a total line has none
};

struct ReportTable {
  std::string title;  // the subject's, UTF-8
  std::vector<ReportColumn> columns;
  std::vector<ReportRow> rows;
  size_t records = 0;
};

// The table of the request, or nothing with *error saying what is wrong with it (a column no
// field has, a total named as a column, a field named twice). `width` is the widest line the
// paper holds, in characters: the default columns are as many as fit in it.
std::optional<ReportTable> BuildReportTable(const TableState& state, const ReportRequest& request,
                                            size_t width, std::string* error);

// --- pages ---

struct PaperSize {
  std::string name;         // "A4", "Letter"
  double width_points = 0;  // portrait
  double height_points = 0;
};
PaperSize A4Paper();
PaperSize LetterPaper();

// The characters of the report's font on a page: how many a line holds and how many lines a
// page holds, for a sheet of that size and orientation.
struct PageGeometry {
  PaperSize paper;
  bool landscape = false;
  size_t columns = 0;
  size_t lines = 0;
  double width_points() const { return landscape ? paper.height_points : paper.width_points; }
  double height_points() const { return landscape ? paper.width_points : paper.height_points; }
};
PageGeometry GeometryOf(const PaperSize& paper, bool landscape);

// Blanks between two columns of the report, in characters.
inline constexpr size_t kReportColumnGap = 2;
// The report's type: a monospaced font of this size, lines this far apart, this margin.
inline constexpr double kReportFontPoints = 8;
inline constexpr double kReportLinePoints = 10;
inline constexpr double kReportMarginPoints = 36;
inline constexpr double kReportAdvance = 0.6;  // DejaVu Sans Mono's advance per point of size

struct ReportLine {
  enum class Kind : uint8_t { kTitle, kPlain, kHeader, kRule, kItem, kSubtotal, kTotal, kFooter };
  Kind kind = Kind::kPlain;
  std::string text;  // UTF-8, one glyph a character
  // kItem, kSubtotal, kTotal and kHeader: the cells' lines, one per column, for HTML's table.
  std::vector<std::string> cells;
  bool first_of_row = true;  // a row's first line (an item's text may wrap onto more)
};

struct ReportPages {
  PageGeometry geometry;
  std::vector<size_t> widths;  // of the columns, in characters
  std::vector<std::vector<ReportLine>> pages;
  // False where the columns, narrowed as far as they go, are still wider than the landscape
  // sheet: they would run off the paper.
  bool fits = true;
  size_t line_width = 0;  // the columns' width, in characters
};

struct ReportHeading {
  std::string table_name;  // the table file's name
  std::string date;        // the report's date as it is shown ("January 4, 2027")
};

// Lays the table out on paper of that size: portrait when the columns fit it, else landscape.
ReportPages LayOutReport(const ReportTable& table, const ReportHeading& heading,
                         const PaperSize& paper);

// The pages as plain text: each line as it stands, pages separated by a line holding a form
// feed, every line ending in a newline.
std::string ReportText(const ReportPages& pages);
// The table as CSV: the header row, then the rows, a sub-total or total line with its label in
// the first column.
std::string ReportCsv(const ReportTable& table);
// The pages as one self-contained HTML file: each page a sheet of the paper's size (CSS @page),
// the header row and the rows of that page as a table, breaking where the PDF breaks.
std::string ReportHtml(const ReportTable& table, const ReportHeading& heading,
                       const ReportPages& pages);

// A calendar date as the report's heading shows it: "January 4, 2027".
std::string ReportDate(int year, int month, int day);

}  // namespace thb
