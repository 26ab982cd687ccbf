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
    // The setting goes in front of the command as a shell assignment, so a non-empty one must end
    // in a space. The typed line shows "exit=$?", so a wait for "exit=0" matches only the echoed
    // status.
    tmux_.Type(printer_setting + BinaryPath("thb") + "; echo \"exit=$?\"");
    ASSERT_TRUE(tmux_.WaitForText("Hit any key to access menu")) << tmux_.Screen();
    tmux_.Keys({"Enter"});
    ASSERT_TRUE(tmux_.WaitForText("exit to DOS")) << tmux_.Screen();
    tmux_.Keys({"Down", "Down", "Enter"});
    ASSERT_TRUE(tmux_.WaitForText("Record 0 of 0")) << tmux_.Screen();
    tmux_.Keys({"F2"});
    // Costs are typed in cents: 45000 and 5000 are 450.00 and 50.00, which make the 500.00 total
    // the report is checked for.
    for (const auto& [room, cost] : {std::pair{"Kitchen", "45000"}, std::pair{"Attic", "5000"}}) {
      tmux_.Text(room);
      // The first Enter takes the room and the other five pass over empty fields, which puts the
      // cursor on the cost.
      for (int field = 0; field < 6; ++field) tmux_.Keys({"Enter"});
      tmux_.Text(cost);
      // One Enter takes the cost, the other the empty last field; that appends the record and
      // brings up a blank one.
      tmux_.Keys({"Enter", "Enter"});
    }
    // Escape gives up the blank third record, so the count stays at 2.
    tmux_.Keys({"Escape"});
    ASSERT_TRUE(tmux_.WaitForText("Record 1 of 2")) << tmux_.Screen();
  }
  void EndThb() {
    tmux_.Keys({"F10", "End", "Enter"});
    ASSERT_TRUE(tmux_.WaitForText("exit=0")) << tmux_.Screen();
    EXPECT_EQ(tmux_.Format("#{alternate_on}"), "0");
    EXPECT_EQ(tmux_.CookedModesOff(), "");
  }

  TmuxSession tmux_;
};

TEST_F(PrintInTmux, PrintAndBlankFormsGoToThbPrnAndRenderAsAPdf) {
  StartOnTwoRecords("");
  tmux_.Keys({"F8"});
  ASSERT_TRUE(tmux_.WaitForText("[ Output ]")) << tmux_.Screen();
  tmux_.Keys({"p"});
  ASSERT_TRUE(tmux_.WaitUntil([&] {
    return Contents(File("THB.PRN")).find("Total Cost::         500.00") != std::string::npos;
  })) << Contents(File("THB.PRN"));
  tmux_.Keys({"b"});
  ASSERT_TRUE(tmux_.WaitForText("A page will hold  3 forms")) << tmux_.Screen();
  // At 3 forms a page, 7 fill two sheets and put one form on a third; with the report's sheet that
  // makes the 4 pages expected below.
  tmux_.Text("7");
  tmux_.Keys({"Enter"});
  ASSERT_TRUE(tmux_.WaitUntil([&] {
    const std::string printed = Contents(File("THB.PRN"));
    size_t forms = 0;
    // The search moves on by one character, so a form counts once only if its rule is exactly 80
    // dashes; 81 would count twice.
    for (size_t at = printed.find(std::string(80, '-')); at != std::string::npos;
         at = printed.find(std::string(80, '-'), at + 1)) {
      ++forms;
    }
    return forms == 7;
  }));
  tmux_.Keys({"q"});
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
  EXPECT_NE(text.find("Cost by Room::"), std::string::npos) << text;
  EXPECT_NE(text.find("Location:Kitchen"), std::string::npos) << text;
}

TEST_F(PrintInTmux, APrinterThatCannotBeWrittenIsNamedAndThbGoesOn) {
  // A plain file used as a directory makes the open fail whatever the user's rights, even for
  // root.
  std::ofstream(File("plain")) << "a file, not a directory";
  const std::string target = File("plain").string() + "/THB.PRN";
  StartOnTwoRecords("THB_PRINTER=" + target + " ");
  // Taken while thb still runs, to show at the end that the failed print did not keep the table
  // from being written.
  const std::string table_before = Contents(File("THBTable.FIL"));
  tmux_.Keys({"F8"});
  ASSERT_TRUE(tmux_.WaitForText("[ Output ]")) << tmux_.Screen();
  tmux_.Keys({"p"});
  ASSERT_TRUE(tmux_.WaitForText("Not a directory")) << tmux_.Screen();
  EXPECT_NE(tmux_.Screen().find("Cannot print to"), std::string::npos) << tmux_.Screen();
  tmux_.Keys({"x"});
  // Both the message and the Output menu must be gone before Down is sent, as it has to reach the
  // data window to show record 2.
  ASSERT_TRUE(tmux_.WaitUntil([&] {
    const std::string screen = tmux_.Screen();
    return screen.find("Cannot print to") == std::string::npos &&
           screen.find("[ Output ]") == std::string::npos;
  })) << tmux_.Screen();
  tmux_.Keys({"Down"});
  ASSERT_TRUE(tmux_.WaitForText("Record 2 of 2")) << tmux_.Screen();
  EndThb();
  EXPECT_NE(Contents(File("THBTable.FIL")), table_before) << "the two records were saved";
}

}  // namespace
}  // namespace thb::tty
