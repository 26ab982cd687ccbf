// thbtool render-print [--table FILE] [--text | --pdf OUT] PRINTFILE|-: what a printer stream
// puts on paper, for a user without a dot-matrix printer: as plain UTF-8 text (pages separated
// by a line holding a form feed) or as a PDF, one page per sheet. The codes are those of the
// table's printer block: the table named, else the table file in the current directory, else the
// built-in ones. Whatever the stream holds, it renders what it can.
#include <memory>
#include <ostream>
#include <string>

#include "table/table_file.h"
#include "tools/cairo_library.h"
#include "tools/commands.h"
#include "tools/print_interpreter.h"
#include "tools/print_pdf.h"
#include "tools/table_reading.h"
#include "tools/tool_options.h"

namespace thb {
namespace {

constexpr std::string_view kCommand = "render-print";
constexpr std::string_view kPageSeparator = "\f\n";

// The printer codes to interpret by; false (and said why) when a named table cannot be read.
bool CodesFor(ToolContext& context, const ToolOptions& options, PrinterCodes* codes) {
  *codes = PrinterCodes::BuiltIn();
  std::string path;
  if (const auto named = options.Value("--table")) {
    path = *named;
  } else {
    std::string name;
    if (!FindTableFile(context.fs, ".", &name).ok()) return true;
    path = name;
  }
  TableState state;
  LoadReport report;
  if (!ReadTableForTool(context, kCommand, path, state, report)) return false;
  *codes = state.definitions.printer_codes;
  return true;
}

}  // namespace

const std::string_view kRenderPrintDetails =
    "\n"
    "The stream is read as the printer reads it: form feed starts a new page,\n"
    "underline, enlarged (double width for the line) and condensed (17 characters an\n"
    "inch) print go on and off by the table's codes, reset puts them all off, CR\n"
    "strikes over the line.\n"
    "  --table FILE   the table whose printer codes apply (default: THBTable.FIL\n"
    "                 here, else the built-in Epson codes)\n"
    "  --text         plain UTF-8 text on the standard output (the default)\n"
    "  --pdf OUT      a PDF file, one page per sheet (drawn by the cairo library,\n"
    "                 Debian package libcairo2, in DejaVu Sans Mono, package\n"
    "                 fonts-dejavu-core)\n"
    "Exit codes: 0 rendered, 2 wrong call, a file that could not be read or written,\n"
    "or no cairo library for the PDF.\n";

int RunRenderPrint(const CommandArgs& args, ToolContext& context) {
  ToolOptions options;
  std::string error;
  if (!ParseToolOptions(args, {"--table", "--pdf"}, {"--text"}, &options, &error)) {
    return WrongCall(context, kCommand, error);
  }
  if (options.arguments.size() != 1) {
    return WrongCall(context, kCommand, "name one print file, or - for the standard input");
  }
  const std::optional<std::string> pdf = options.Value("--pdf");
  if (pdf && options.Flag("--text")) {
    return WrongCall(context, kCommand, "--text and --pdf exclude each other");
  }
  PrinterCodes codes;
  if (!CodesFor(context, options, &codes)) return kToolFailed;
  std::string stream;
  const Status read = ReadWholeInput(context, options.arguments[0], &stream);
  if (!read.ok()) {
    context.err << "thbtool " << kCommand << ": cannot read " << options.arguments[0] << ": "
                << FailureReason(read, options.arguments[0]) << "\n";
    return kToolFailed;
  }

  if (!pdf) {
    bool first = true;
    PrintInterpreter interpreter(codes, [&](const PrintedPage& page) {
      if (!first) context.out << kPageSeparator;
      first = false;
      context.out << PageText(page);
    });
    interpreter.Feed(stream);
    interpreter.Finish();
    return kToolOk;
  }

  // cairo is loaded here, for the PDF alone: the text, and every other command, run without it.
  std::string missing;
  const std::unique_ptr<CairoLibrary> cairo = CairoLibrary::Load(context.cairo_library, &missing);
  if (cairo == nullptr) {
    context.err << "thbtool " << kCommand << ": " << missing << "\n";
    return kToolFailed;
  }
  PdfPages document(*cairo);
  PrintInterpreter interpreter(codes, [&](const PrintedPage& page) { document.AddPage(page); });
  interpreter.Feed(stream);
  interpreter.Finish();
  // A stream with nothing on paper still makes a document: one blank sheet.
  if (interpreter.pages() == 0) document.AddPage(PrintedPage());
  if (!document.Finish()) {
    context.err << "thbtool " << kCommand << ": cannot make the PDF: " << document.error() << "\n";
    return kToolFailed;
  }
  // Written whole beside it and renamed over it (tools/tool_options.h): a failed write leaves
  // no half file, and a device, FIFO or directory of that name is never replaced.
  // The PDF is the printout: it gets no more permission than the print file it was made from
  // (standard input: than the table whose codes it read, where there is one).
  FileInfo made_from;
  const std::string& input = options.arguments[0];
  const std::string table = options.Value("--table").value_or("THBTable.FIL");
  const bool known = (input != "-" && context.fs.Inspect(input, &made_from).ok()) ||
                     context.fs.Inspect(table, &made_from).ok();
  const Status written = known ? WriteWholeFile(context.fs, *pdf, document.bytes(), made_from)
                               : WriteWholeFile(context.fs, *pdf, document.bytes());
  if (!written.ok()) {
    context.err << "thbtool " << kCommand << ": cannot write " << *pdf << ": " << written.message()
                << "\n";
    return kToolFailed;
  }
  return kToolOk;
}

}  // namespace thb
