// Printing from thb in a real terminal (tmux): F8 "Print" and "Blank Form" append to THB.PRN and
// thbtool render-print makes a PDF of it; a printer that cannot be written is named in a message
// box, a key brings the data window back, and thb ends as ever with the terminal restored.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tmux_session.h"

namespace thb::tty {
namespace {

// Reads the whole file as bytes. One that cannot be opened gives an empty string, so the waits
// below can poll THB.PRN before it exists.
std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PrintInTmux : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(BinaryPath("thb"))) << "build thb first";
    int status = -1;
    RunProgram({BinaryPath("thbtool"), "init", tmux_.directory()}, &status);
    ASSERT_EQ(status, 0);
  }
  std::filesystem::path File(const std::string& name) const {
    return std::filesystem::path(tmux_.directory()) / name;
  }

  // thb on Household Inventory with two records, one room each.
  void StartOnTwoRecords(const std::string& printer_setting) {
    tmux_.Type(printer_setting + BinaryPath("thb") + "; echo \"exit=$?\"");
    ASSERT_TRUE(tmux_.WaitForText("Hit any key to access menu")) << tmux_.Screen();
    ASSERT_TRUE(tmux_.Press({"Enter"}, Shows("exit to DOS")));
    ASSERT_TRUE(tmux_.Press({"Down", "Down", "Enter"}, Shows("Record 0 of 0")));
    // The cursor shows while a field is entered; a record is stored once the counter counts it.
    ASSERT_TRUE(tmux_.Press({"F2"}, PaneReads("#{cursor_flag}", "1")));
    int count = 0;
    for (const auto& record : {std::pair{"Kitchen", "45000"}, std::pair{"Attic", "5000"}}) {
      // Named copies: a lambda may not capture a structured binding under clang 14.
      const char* room = record.first;
      const char* cost = record.second;
      ++count;
      ASSERT_TRUE(tmux_.Step(
          [&] {
            tmux_.Text(room);
            for (int field = 0; field < 6; ++field) tmux_.Keys({"Enter"});
            tmux_.Text(cost);
            tmux_.Keys({"Enter", "Enter"});
          },
          Shows("Record " + std::to_string(count) + " of " + std::to_string(count))));
    }
    ASSERT_TRUE(
        tmux_.Press({"Escape"}, PaneReads("#{cursor_flag}", "0") && Shows("Record 1 of 2")));
  }
  void EndThb() {
    ASSERT_TRUE(tmux_.Press({"F10", "End", "Enter"}, ProgramEnded()));
    ASSERT_TRUE(tmux_.WaitForText("exit=0")) << tmux_.Screen();
    EXPECT_EQ(tmux_.Format("#{alternate_on}"), "0");
    EXPECT_EQ(tmux_.CookedModesOff(), "");
  }

  TmuxSession tmux_;
};

TEST_F(PrintInTmux, PrintAndBlankFormsGoToThbPrnAndRenderAsAPdf) {
  StartOnTwoRecords("");
  ASSERT_TRUE(tmux_.Press({"F8"}, Shows("[ Output ]")));
  const Proof report_printed{
      "THB.PRN holds the report", [&](TmuxSession&) {
        return Contents(File("THB.PRN")).find("Total Cost:         500.00") != std::string::npos;
      }};
  ASSERT_TRUE(tmux_.Press({"p"}, report_printed)) << Contents(File("THB.PRN"));
  ASSERT_TRUE(tmux_.Press({"b"}, Shows("A page will hold  3 forms")));
  const Proof forms_printed{"THB.PRN holds 7 blank forms", [&](TmuxSession&) {
                              const std::string printed = Contents(File("THB.PRN"));
                              size_t forms = 0;
                              for (size_t at = printed.find(std::string(80, '-'));
                                   at != std::string::npos;
                                   at = printed.find(std::string(80, '-'), at + 1)) {
                                ++forms;
                              }
                              return forms == 7;
                            }};
  ASSERT_TRUE(tmux_.Step(
      [&] {
        tmux_.Text("7");
        tmux_.Keys({"Enter"});
      },
      forms_printed))
      << Contents(File("THB.PRN"));
  ASSERT_TRUE(tmux_.Press({"q"}, Hides("[ Output ]")));
  EndThb();

  int status = -1;
  RunProgram({BinaryPath("thbtool"), "render-print", "--pdf", File("out.pdf").string(),
              File("THB.PRN").string()},
             &status);
  EXPECT_EQ(status, 0);
  // The report's sheet and the three of the forms.
  EXPECT_NE(RunProgram({"pdfinfo", File("out.pdf").string()}).find("Pages:           4"),
            std::string::npos);
  const std::string text = RunProgram({"pdftotext", "-layout", File("out.pdf").string(), "-"});
  EXPECT_NE(text.find("Cost by Room: "), std::string::npos) << text;
  EXPECT_NE(text.find("Location: Kitchen"), std::string::npos) << text;
}

TEST_F(PrintInTmux, APrinterThatCannotBeWrittenIsNamedAndThbGoesOn) {
  std::ofstream(File("plain")) << "a file, not a directory";
  const std::string target = File("plain").string() + "/THB.PRN";
  StartOnTwoRecords("THB_PRINTER=" + target + " ");
  const std::string table_before = Contents(File("THBTable.FIL"));
  ASSERT_TRUE(tmux_.Press({"F8"}, Shows("[ Output ]")));
  ASSERT_TRUE(tmux_.Press({"p"}, Shows("Not a directory")));
  EXPECT_NE(tmux_.Screen().find("Cannot print to"), std::string::npos) << tmux_.Screen();
  ASSERT_TRUE(tmux_.Press({"x"}, Hides("Cannot print to") && Hides("[ Output ]")));
  ASSERT_TRUE(tmux_.Press({"Down"}, Shows("Record 2 of 2")));
  EndThb();
  EXPECT_NE(Contents(File("THBTable.FIL")), table_before) << "the two records were saved";
}

}  // namespace
}  // namespace thb::tty
