// render-print: the printer's reading of a stream (codes, widths, pages, bad bytes) and the
// command's text and PDF of a whole report with its record, sub-total and total passes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "main/print/print_stream.h"
#include "platform/posix_file_system.h"
#include "table/default_table.h"
#include "table/table_file.h"
#include "tests/table/table_test_util.h"
#include "tools/commands.h"
#include "tools/print_interpreter.h"

namespace thb {
namespace {

using std::string_literals::operator""s;

// Feeds the whole stream in one call and collects the pages as the callback delivers them. Finish
// is needed for a page that no form feed has ended: the stream "tail" gets its page that way.
std::vector<PrintedPage> Interpret(std::string_view bytes,
                                   const PrinterCodes& codes = PrinterCodes::BuiltIn()) {
  std::vector<PrintedPage> pages;
  PrintInterpreter interpreter(codes, [&](const PrintedPage& page) { pages.push_back(page); });
  interpreter.Feed(bytes);
  interpreter.Finish();
  return pages;
}

// The bar after each page makes blank sheets visible: "a\n||b\n|" is three pages, the middle one
// without text.
std::string Texts(const std::vector<PrintedPage>& pages) {
  std::string text;
  for (const PrintedPage& page : pages) text += PageText(page) + "|";
  return text;
}

// The bytes are a std::string because a stream may contain NUL, as the code that puts underline
// off does.
struct StreamCase {
  std::string name;
  std::string bytes;
  std::string pages;  // each page's text followed by "|"
};

class InterpreterTextTest : public ::testing::TestWithParam<StreamCase> {};

// Compares text only; widths, positions and underline are checked in the tests further down.
TEST_P(InterpreterTextTest, PutsOnPaperWhatThePrinterWould) {
  EXPECT_EQ(Texts(Interpret(GetParam().bytes)), GetParam().pages) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    RenderPrint, InterpreterTextTest,
    ::testing::Values(StreamCase{"lines", "one\r\ntwo\r\n", "one\ntwo\n|"},
                      StreamCase{"form feeds make pages, the empty last one left out",
                                 "a\r\n\fb\r\n\f\x1b@", "a\n|b\n|"},
                      StreamCase{"a blank page between two is a sheet", "a\r\n\f\fb\r\n",
                                 "a\n||b\n|"},
                      StreamCase{"the codes print nothing",
                                 "\x1b-\1"
                                 "x"
                                 "\x1b-\0"
                                 "y"
                                 "\x0f\x0e"
                                 "z"
                                 "\x12\x14\x1b@\r\n"s,
                                 "xyz\n|"},
                      StreamCase{"CR strikes over the line", "abcd\rXY\r\n", "XYcd\n|"},
                      StreamCase{"code page 437 as on the screen",
                                 "\xc9\xcd\xbb \x81"
                                 "ber\r\n",
                                 "╔═╗ über\n|"},
                      StreamCase{"other control bytes are passed over",
                                 "a\x01\x07\x1b\x7f"
                                 "b\r\n",
                                 "ab\n|"},
                      StreamCase{"a truncated code prints what it can", "x\r\n\x1b-", "x\n-\n|"},
                      StreamCase{"a last line without its end still prints", "tail", "tail\n|"},
                      StreamCase{"nothing at all is no page", "", ""}),
    [](const ::testing::TestParamInfo<StreamCase>& param_info) {
      std::string name;
      for (char c : param_info.param.name)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// The stream switches to condensed after a, to enlarged after b and back from condensed after c,
// while underline goes on after e and off with the reset after f. The literals are split so that
// b, c and d are not read as hex digits of the escape before them.
TEST(InterpreterTest, WidthsFollowPitchEnlargedPrintAndUnderline) {
  const std::vector<PrintedPage> pages = Interpret(
      "a\x0f"
      "b\x0e"
      "c\x12"
      "d\r\ne\x1b-\1"
      "f\x1b@g\r\n"s);
  // An assertion that stops the test, since the lines below index into the page.
  ASSERT_EQ(pages.size(), 1u);
  const std::vector<StruckCharacter>& line = pages[0].lines[0].characters;
  ASSERT_EQ(line.size(), 4u);
  EXPECT_EQ(line[0].width, kPicaWidth);
  EXPECT_EQ(line[1].width, kCondensedWidth);
  EXPECT_EQ(line[2].width, 2 * kCondensedWidth);  // enlarged and condensed
  EXPECT_EQ(line[3].width, 2 * kPicaWidth);       // enlarged lasts for the line
  // A character starts where the widths before it end: one pica, one condensed and one enlarged
  // condensed character, which is a pica plus three condensed widths.
  EXPECT_EQ(line[3].x, kPicaWidth + kCondensedWidth + 2 * kCondensedWidth);
  const std::vector<StruckCharacter>& next = pages[0].lines[1].characters;
  EXPECT_EQ(next[0].width, kPicaWidth) << "enlarged ends with the line";
  EXPECT_FALSE(next[0].underline);
  EXPECT_TRUE(next[1].underline);
  EXPECT_FALSE(next[2].underline) << "reset puts underline off";
}

// Of 70 lines, 66 fill the first sheet and 4 go to a second without a form feed. At ten pica
// characters to the inch 13.6 inches hold 136, so 140 characters without a line end wrap into 136
// and 4.
TEST(InterpreterTest, ASheetHoldsSixtySixLinesAndALineThirteenPointSixInches) {
  std::string bytes;
  for (int i = 0; i < 70; ++i) bytes += "x\r\n";
  EXPECT_EQ(Interpret(bytes).size(), 2u);
  const std::vector<PrintedPage> wide = Interpret(std::string(140, 'w'));
  ASSERT_EQ(wide.size(), 1u);
  ASSERT_EQ(wide[0].lines.size(), 2u);
  EXPECT_EQ(wide[0].lines[0].characters.size(), 136u);
  EXPECT_EQ(wide[0].lines[1].characters.size(), 4u);
}

// The form feed is changed to two printable characters. They must end the page and not appear in
// its text, which shows that the codes come from the table passed in and are not fixed in the
// interpreter.
TEST(InterpreterTest, TheTablesOwnCodesAreTheOnesRead) {
  PrinterCodes codes = PrinterCodes::BuiltIn();
  codes.form_feed.Assign("~P");
  codes.underline_set.Assign("");
  EXPECT_EQ(Texts(Interpret("a\r\n~Pb\r\n", codes)), "a\n|b\n|");
}

// Gives each test its own directory with a saved table and the printed bytes of its report; the
// tests then run the command on these two files and look at its output, messages and exit code.
class RenderPrintCommandTest : public ::testing::Test {
 protected:
  RenderPrintCommandTest() {
    // Household Inventory with two rooms: every record, a sub-total after each room, totals.
    TableState state;
    state.definitions = DefaultTable();
    PrepareListsAndRoutines(state);
    state.context.subject = 2;
    for (const auto& [room, item, cost] :
         std::vector<std::tuple<std::string, std::string, std::string>>{
             {"Attic", "Trunk", "5000"},
             {"Kitchen", "Fridge", "80000"},
             {"Kitchen", "Oven", "45000"}}) {
      // A record is one text of fixed capacity with fields at set columns: the room from 0, the
      // item from 15, the cost right-aligned to end before column 131. Each replace swaps in as
      // many characters as it takes out, so later columns do not shift. Costs are in cents: "5000"
      // goes to columns 127 to 130 and means 50.00.
      std::string text(kRecordTextCapacity, ' ');
      text.replace(0, room.size(), room);
      text.replace(15, item.size(), item);
      text.replace(131 - cost.size(), cost.size(), cost);
      AppendRecord(state, testing::MakeRecord(2, text));
    }
    // gtest's ASSERT macros cannot be used in a constructor, so a failed save is reported here but
    // does not stop the test.
    EXPECT_TRUE(SaveTable(fs_, dir_.path(), state).ok());
    StringPrintOutput out;
    PrintReport(PrintSource{state.definitions, 2, *state.list(2)}, out);
    // The reset comes after the report and must not open another sheet; the PDF test counts one
    // page for this stream.
    PrintReset(state.definitions.printer_codes, out);
    testing::WriteBytes(Prn(), std::vector<uint8_t>(out.bytes().begin(), out.bytes().end()));
  }
  // Runs one command in this process. The streams are emptied first, so the checks after a call
  // see only what that call wrote. The library name can be replaced to act out a system without
  // cairo.
  int Run(const CommandArgs& args, const std::string& cairo_library = "libcairo.so.2") {
    out_.str("");
    err_.str("");
    ToolContext context{fs_, out_, err_};
    context.cairo_library = cairo_library;
    return RunTool(args, context);
  }
  std::string Fil() const { return dir_.File(kTableFileName); }
  std::string Prn() const { return dir_.File("THB.PRN"); }
  // What a command of poppler-utils prints.
  static std::string Output(const std::string& command) {
    // Runs the command through the shell and reads its standard output to the end. If the pipe
    // cannot be opened the result is empty, and the exit status is not looked at, so callers must
    // check the text. Paths are put in single quotes by the callers.
    std::string text;
    if (FILE* p = ::popen(command.c_str(), "r")) {
      char buffer[4096];
      size_t n;
      while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) text.append(buffer, n);
      ::pclose(p);
    }
    return text;
  }

  testing::TempDir dir_;
  PosixFileSystem fs_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(RenderPrintCommandTest, TextShowsTheRecordsTheSubtotalsAndTheTotals) {
  ASSERT_EQ(Run({"render-print", "--table", Fil(), "--text", Prn()}), kToolOk) << err_.str();
  const std::string text = out_.str();
  EXPECT_EQ(text.rfind("          H o u s e h o l d   I n v e n t o r y\n", 0), 0u) << text;
  for (std::string_view line :
       {"\n Location: Attic\n", "\n Item: Oven ", "\n Cost:       800.00\n",
        "\n Cost by Room:          50.00 ", "\n Cost by Room:       1,250.00 ",
        "\n                                        Total Cost:       "
        "1,300.00\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
  }
  EXPECT_EQ(text.find('\f'), std::string::npos) << "one page";
}

TEST_F(RenderPrintCommandTest, APdfHasAPagePerSheetAndTheLinesOfTheReport) {
  const std::string pdf = dir_.File("report.pdf");
  ASSERT_EQ(Run({"render-print", "--table", Fil(), "--pdf", pdf, Prn()}), kToolOk) << err_.str();
  EXPECT_NE(Output("pdfinfo '" + pdf + "'").find("Pages:           1\n"), std::string::npos);
  const std::string text = Output("pdftotext -layout '" + pdf + "' -");
  EXPECT_NE(text.find("Total Cost: "), std::string::npos) << text;
  EXPECT_NE(text.find("1,300.00"), std::string::npos) << text;
  EXPECT_NE(text.find("Location: Kitchen"), std::string::npos) << text;
  // The report printed twice, rendered over the first PDF: the file is replaced whole.
  const std::vector<uint8_t> once = testing::ReadBytes(Prn());
  std::vector<uint8_t> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  testing::WriteBytes(Prn(), twice);
  ASSERT_EQ(Run({"render-print", "--table", Fil(), "--pdf", pdf, Prn()}), kToolOk) << err_.str();
  EXPECT_NE(Output("pdfinfo '" + pdf + "'").find("Pages:           2\n"), std::string::npos);
}

// In the pdfinfo call the order of the redirections matters: 2>&1 comes first and sends the
// complaints to the pipe, then only the normal output is dropped. An empty result thus means no
// complaint.
TEST_F(RenderPrintCommandTest, APdfIsWholeWellFormedAndInItsMonospacedFont) {
  const std::string pdf = dir_.File("report.pdf");
  ASSERT_EQ(Run({"render-print", "--table", Fil(), "--pdf", pdf, Prn()}), kToolOk) << err_.str();
  const std::vector<uint8_t> bytes = testing::ReadBytes(pdf);
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_EQ(text.rfind("%PDF-", 0), 0u);
  // The end marker must lie within the last eight bytes, which leaves room for a line end after
  // its five characters. A marker further up does not count.
  EXPECT_NE(text.find("%%EOF", text.size() - 8), std::string::npos) << "finished, not cut off";
  // poppler reads it without a complaint, and the font is the one the widths were set for.
  EXPECT_EQ(Output("pdfinfo '" + pdf + "' 2>&1 >/dev/null"), "");
  EXPECT_NE(Output("pdffonts '" + pdf + "'").find("DejaVuSansMono"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(pdf + ".tmp"));
}

struct MissingCairoCase {
  std::string name;
  std::string library;  // what the command is given to load as cairo
  std::string says;     // what its message must hold beyond the common part
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base. The subclass also keeps the fixture's other
// tests from needing a parameter.
class RenderPrintWithoutCairoTest : public RenderPrintCommandTest,
                                    public ::testing::WithParamInterface<MissingCairoCase> {};

TEST_P(RenderPrintWithoutCairoTest, APdfFailsSayingWhatIsMissingAndTextStillWorks) {
  const MissingCairoCase& c = GetParam();
  const std::string pdf = dir_.File("report.pdf");
  // A PDF of an earlier run stays as it was, and nothing is left beside it.
  testing::WriteBytes(pdf, {'o', 'l', 'd'});
  EXPECT_EQ(Run({"render-print", "--table", Fil(), "--pdf", pdf, Prn()}, c.library), kToolFailed);
  EXPECT_EQ(err_.str().rfind("thbtool render-print: PDF output needs ", 0), 0u) << err_.str();
  EXPECT_NE(err_.str().find("(Debian package libcairo2): "), std::string::npos) << err_.str();
  EXPECT_NE(err_.str().find(c.says), std::string::npos) << err_.str();
  EXPECT_EQ(out_.str(), "");
  EXPECT_EQ(testing::ReadBytes(pdf), (std::vector<uint8_t>{'o', 'l', 'd'}));
  EXPECT_FALSE(std::filesystem::exists(pdf + ".tmp"));

  ASSERT_EQ(Run({"render-print", "--table", Fil(), "--text", Prn()}, c.library), kToolOk)
      << err_.str();
  EXPECT_NE(out_.str().find("Total Cost: "), std::string::npos) << out_.str();
}

INSTANTIATE_TEST_SUITE_P(
    RenderPrint, RenderPrintWithoutCairoTest,
    ::testing::Values(
        // The loader's own words name the library it could not find.
        MissingCairoCase{"NoLibrary", "libthb-no-such-cairo.so.2",
                         "the cairo library (Debian package libcairo2): "
                         "libthb-no-such-cairo.so.2: cannot open shared object file"},
        // A library that is there but is not cairo: the first function it lacks is named.
        MissingCairoCase{"NotCairo", "libm.so.6", "that has cairo_create (Debian package "}),
    [](const ::testing::TestParamInfo<MissingCairoCase>& param_info) {
      return param_info.param.name;
    });

// Goes from wrong arguments to files that cannot be read and then to PDF targets that cannot be
// written. Each message check applies to the Run just before it, since Run clears the streams.
TEST_F(RenderPrintCommandTest, WrongCallsAndUnreadableFilesSaySoWithExitCodeTwo) {
  EXPECT_EQ(Run({"render-print"}), kToolFailed);
  // Text and PDF output are asked for together, which the command refuses.
  EXPECT_EQ(Run({"render-print", "--text", "--pdf", "x.pdf", Prn()}), kToolFailed);
  EXPECT_EQ(Run({"render-print", "--table", dir_.File("missing.FIL"), Prn()}), kToolFailed);
  EXPECT_EQ(Run({"render-print", "--table", Fil(), dir_.File("missing.PRN")}), kToolFailed);
  EXPECT_NE(err_.str().find("cannot read"), std::string::npos) << err_.str();
  EXPECT_EQ(Run({"render-print", "--table", Fil(), "--pdf", dir_.File("no/such/dir/x.pdf"), Prn()}),
            kToolFailed);
  EXPECT_NE(err_.str().find("cannot write"), std::string::npos) << err_.str();
  // A FIFO or a directory of the PDF's name is refused, and stays what it was.
  ASSERT_EQ(::mkfifo(dir_.File("fifo").c_str(), 0600), 0);
  // Opening a FIFO for writing normally waits for a reader, so a command that did not look at the
  // file type first could hang here.
  EXPECT_EQ(Run({"render-print", "--table", Fil(), "--pdf", dir_.File("fifo"), Prn()}),
            kToolFailed);
  EXPECT_NE(err_.str().find("cannot write " + dir_.File("fifo") + ": it is not a regular file"),
            std::string::npos)
      << err_.str();
  struct stat st {};
  ASSERT_EQ(::stat(dir_.File("fifo").c_str(), &st), 0);
  // Still a FIFO: the refused command has not put a regular file in its place.
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(Run({"render-print", "--table", Fil(), "--pdf", dir_.path(), Prn()}), kToolFailed);
  EXPECT_NE(err_.str().find(": it is a directory"), std::string::npos) << err_.str();
}

}  // namespace
}  // namespace thb
