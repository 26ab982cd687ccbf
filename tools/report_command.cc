// thbtool report FILE --subject N|TITLE [--columns T1,T2,...] [--group TITLE]
// [--sort TITLE[,TITLE]] [--paper A4|Letter] [--today YYYY-MM-DD]
// [--pdf OUT | --html OUT | --csv OUT | --text]: the itemized report of a subject
// (report_table.h), as text on the standard output or written to OUT. Only reads the table
// file, as export does; a file it writes gets the table's permissions and goes through OUT.tmp.
#include <memory>
#include <ostream>

#include "fields/field_dates.h"
#include "platform/calendar.h"
#include "tools/cairo_library.h"
#include "tools/file_text.h"
#include "tools/report_pdf.h"
#include "tools/report_table.h"
#include "tools/table_reading.h"
#include "tools/tool_options.h"

namespace thb {

extern const std::string_view kReportDetails =
    "\n"
    "  --subject N|TITLE    the subject, by its number as `thbtool check` lists it or\n"
    "                       its title\n"
    "  --columns T1,T2,...  the fields to show, by title, in this order; without it\n"
    "                       the data and formula fields in line order, as many as fit\n"
    "                       the paper\n"
    "  --group TITLE        rows grouped by this field's value, a sub-total line per\n"
    "                       group for every amount column; the grand totals close the\n"
    "                       report in any case\n"
    "  --sort TITLE[,TITLE] the rows sorted by these fields (amounts by value, dates\n"
    "                       by day); without it in the order the data window shows\n"
    "                       them\n"
    "  --paper A4|Letter    the paper; without it the setting THB_PAPER, else the\n"
    "                       locale's paper (LC_PAPER), else A4. Landscape where the\n"
    "                       columns need it\n"
    "  --papers             a last column naming each record's papers (photos,\n"
    "                       receipts) as `thbtool papers` lists them\n"
    "  --today YYYY-MM-DD   the report's date; without it THB_TODAY, else today\n"
    "  --text               the pages as plain text on the standard output (the\n"
    "                       default)\n"
    "  --pdf OUT            a PDF (drawn by cairo, Debian package libcairo2, in\n"
    "                       DejaVu Sans Mono, its text selectable)\n"
    "  --html OUT           one self-contained HTML file that prints to the same\n"
    "                       pages\n"
    "  --csv OUT            the table as CSV, sub-total and total lines included\n"
    "\n"
    "Values as the data window shows them (a choice its entry's text, a formula its\n"
    "value, a date 12/31/88), amounts in full with their separators; a long text\n"
    "wraps within its column. Every page has the subject's title, the table file's\n"
    "name, the date and \"Page n of m\". OUT is written as OUT.tmp and renamed, with\n"
    "the table file's permissions.\n"
    "\n"
    "Exit 0 when written, 2 on a wrong call (a subject or field the table does not\n"
    "have among them) or a file that cannot be read or written.\n";

namespace {

constexpr std::string_view kCommand = "report";

std::vector<std::string> SplitTitles(const std::string& list) {
  std::vector<std::string> titles;
  size_t start = 0;
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    const std::string_view title = TrimBlanks(std::string_view(list).substr(start, comma - start));
    if (!title.empty()) titles.emplace_back(title);
    start = comma + 1;
  }
  return titles;
}

bool ChoosePaper(ToolContext& context, const ToolOptions& options, PaperSize* paper) {
  std::string named = options.Value("--paper").value_or(PaperSetting());
  if (named.empty() || SameIgnoringCase(named, "A4")) {
    *paper = A4Paper();
    return true;
  }
  if (SameIgnoringCase(named, "Letter") || SameIgnoringCase(named, "US Letter")) {
    *paper = LetterPaper();
    return true;
  }
  context.err << "thbtool report: the paper \"" << named << "\" is not known"
              << (options.Value("--paper") ? "" : " (THB_PAPER)") << "; it is A4 or Letter\n";
  return false;
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int RunReport(const CommandArgs& args, ToolContext& context) {
  ToolOptions options;
  std::string error;
  if (!ParseToolOptions(args,
                        {"--subject", "--columns", "--group", "--sort", "--paper", "--today",
                         "--pdf", "--html", "--csv"},
                        {"--text", "--papers"}, &options, &error)) {
    return WrongCall(context, kCommand, error);
  }
  if (options.arguments.size() != 1) return WrongCall(context, kCommand, "name one table file");
  int outputs = options.Flag("--text") ? 1 : 0;
  for (const char* form : {"--pdf", "--html", "--csv"}) outputs += options.Value(form) ? 1 : 0;
  if (outputs > 1) {
    return WrongCall(context, kCommand, "--pdf, --html, --csv and --text exclude each other");
  }
  const std::optional<std::string> named = options.Value("--subject");
  if (!named) return WrongCall(context, kCommand, "name the subject by --subject N|TITLE");
  PaperSize paper;
  CalendarDay today;
  if (!ChoosePaper(context, options, &paper) || !ToolToday(context, options, kCommand, &today)) {
    return kToolFailed;
  }
  const std::string date = ReportDate(today.year, today.month, today.day);

  const std::string& path = options.arguments[0];
  TableState state;
  LoadReport report;
  if (!ReadTableForTool(context, kCommand, path, state, report)) return kToolFailed;
  FileInfo table_info;
  if (const Status inspected = context.fs.Inspect(path, &table_info); !inspected.ok()) {
    context.err << "thbtool report: cannot read " << path << ": " << FailureReason(inspected, path)
                << "\n";
    return kToolFailed;
  }
  ReportRequest request;
  const std::optional<int> subject = FindSubject(state.definitions, *named, &error);
  if (!subject) {
    context.err << "thbtool report: " << error << "\n";
    return kToolFailed;
  }
  request.subject = *subject;
  if (const std::optional<std::string> columns = options.Value("--columns")) {
    request.columns = SplitTitles(*columns);
    if (request.columns.empty()) return WrongCall(context, kCommand, "--columns names no field");
  }
  request.group = options.Value("--group");
  request.papers = options.Flag("--papers");
  if (request.papers) {
    if (const Status linked = state.papers.Load(
            context.fs, path, [&state] { return FingerprintOf(state); }, false);
        !linked.ok()) {
      context.err << "thbtool report: the papers index cannot be read (" << linked.message()
                  << "; `thbtool check` tells more)\n";
      return kToolFailed;
    }
  }
  if (const std::optional<std::string> sort = options.Value("--sort")) {
    request.sort = SplitTitles(*sort);
  }
  const std::optional<ReportTable> table =
      BuildReportTable(state, request, GeometryOf(paper, true).columns, &error);
  if (!table) {
    context.err << "thbtool report: " << error << "\n";
    return kToolFailed;
  }
  const ReportHeading heading{BaseName(path), date};

  const ReportPages pages = LayOutReport(*table, heading, paper);
  const bool on_paper = options.Value("--pdf") || options.Value("--html");
  if (on_paper && !pages.fits) {
    context.err << "thbtool report: the columns need " << pages.line_width
                << " characters a line, and a landscape " << paper.name << " sheet holds "
                << pages.geometry.columns << "; name fewer by --columns\n";
    return kToolFailed;
  }
  std::string bytes;
  std::optional<std::string> out;
  if (const std::optional<std::string> csv = options.Value("--csv")) {
    out = csv;
    bytes = ReportCsv(*table);
  } else if (const std::optional<std::string> html = options.Value("--html")) {
    out = html;
    bytes = ReportHtml(*table, heading, pages);
  } else if (const std::optional<std::string> pdf = options.Value("--pdf")) {
    out = pdf;
    std::string missing;
    const std::unique_ptr<CairoLibrary> cairo = CairoLibrary::Load(context.cairo_library, &missing);
    if (cairo == nullptr) {
      context.err << "thbtool report: " << missing << "\n";
      return kToolFailed;
    }
    bytes = ReportPdf(*cairo, pages, &error);
    if (bytes.empty()) {
      context.err << "thbtool report: cannot make the PDF: " << error << "\n";
      return kToolFailed;
    }
  } else {
    context.out << ReportText(pages);
    return kToolOk;
  }
  if (const Status written = WriteFileFromTable(context.fs, *out, bytes, table_info);
      !written.ok()) {
    context.err << "thbtool report: cannot write " << *out << ": " << written.message() << "\n";
    return kToolFailed;
  }
  context.out << "wrote " << *out << " (" << RecordCount(table->records) << " of "
              << Quoted(TrimBlanks(state.definitions.subject(*subject).title.view())) << ")\n";
  return kToolOk;
}

}  // namespace thb
