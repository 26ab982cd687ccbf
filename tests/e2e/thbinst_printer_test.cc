// thbinst's printer-control editor from the keyboard to the bytes written: the form's notation
// ("[" for Esc, three digits for a control code), the numbers, and "Epson Default".
#include <gtest/gtest.h>

#include "table/default_table.h"
#include "tests/e2e/thbinst_harness.h"

namespace thb {
namespace {

class ThbinstPrinterTest : public ThbinstHarness {
 protected:
  PrinterCodes Written() { return DefinitionsIn(Work() / "THBTable.FIL").printer_codes; }
  // Types `text` into the printer form's field `down` rows below "Lines per Page", and quits.
  PrinterCodes TypeInto(int down, const std::string& text) {
    std::vector<ScriptEntry> keys = {"Alt-P", "C"};
    for (int i = 0; i < down; ++i) keys.push_back("Down");
    keys.insert(keys.end(), {Typed(text), "Enter", "Esc", "Alt-X"});
    EXPECT_EQ(Run(keys).end, ThbinstEnd::kFinished) << text;
    return Written();
  }
};

TEST_F(ThbinstPrinterTest, TheFormShowsTheDefaultsInTheNotation) {
  ASSERT_EQ(Run({"Alt-P", "C"}).end, ThbinstEnd::kKeysRanOut);
  // The form window: top 4, left 28; fields at interior column 25 (screen column 53).
  EXPECT_TRUE(ScreenHas(" Set Printer Controls "));
  struct Case {
    int row;
    std::string label;
    std::string value;
  };
  const Case cases[] = {
      {6, "      Lines per Page:", "55 "},    {7, " Characters per Line:", "80 "},
      {9, "       Reset Printer:", "[@   "},  {10, "           Form Feed:", "012  "},
      {15, "Underline        Set:", "[-001"}, {17, "       General Setup:", "0000 "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cells(c.row, 30, 21), c.label) << c.row;
    EXPECT_EQ(Cells(c.row, 53, static_cast<int>(c.value.size())), c.value) << c.row;
  }
  EXPECT_EQ(Cells(19, 30, 29), "Use \"[\" as the Esc character.");
}

// Looking at the form changes nothing: the general setup "0000" (four digit characters) reads
// back through the notation as a zero byte and a "0", and a code above 127 has no notation; a
// text left as it was shown keeps its code. A text typed over is read by the notation.
TEST_F(ThbinstPrinterTest, LeavingTheFormUnchangedKeepsEveryCodeAsItWas) {
  ASSERT_EQ(Run({"Alt-P", "C", "Esc", "Alt-X"}).end, ThbinstEnd::kFinished);
  EXPECT_EQ(Written(), PrinterCodes::BuiltIn());

  TableDefinitions defs = DefaultTable();
  defs.printer_codes.enlarged_set.Assign("\x1b\xe9");
  WriteTable(defs, 0);
  ASSERT_EQ(Run({"Alt-F", "U", "Alt-P", "C", "Down", "Down", "Esc", "Alt-X"}).end,
            ThbinstEnd::kFinished);
  EXPECT_EQ(Written(), defs.printer_codes);

  // A text typed anew is read by the notation.
  EXPECT_EQ(TypeInto(10, "001").general_setup.str(), "\x01");
}

TEST_F(ThbinstPrinterTest, TypedCodesAreStoredAsTheNotationSays) {
  struct Case {
    int down;  // 2: reset, 3: form feed
    std::string typed;
    std::string stored;
  };
  const Case cases[] = {
      {2, "[E",
       "\x1b"
       "E"},
      {2, "027069",
       "\x1b"
       "E"},
      {3, "12", "12"},
      {3, "012", "\x0c"},
      {3, "300", ","},
  };
  for (const Case& c : cases) {
    const PrinterCodes codes = TypeInto(c.down, c.typed);
    const PrinterCodes::Code& code = c.down == 2 ? codes.reset : codes.form_feed;
    EXPECT_EQ(code.str(), c.stored) << c.typed;
  }
}

TEST_F(ThbinstPrinterTest, TheNumbersTakeZeroTo255) {
  EXPECT_EQ(TypeInto(0, "66").lines_per_page, 66);
  EXPECT_EQ(TypeInto(1, "132").chars_per_line, 132);
  // 256 is refused by the number entry with the invalid-entry message, which waits for Esc;
  // the old value stays.
  ASSERT_EQ(Run({"Alt-P", "C", "256", "Enter"}).end, ThbinstEnd::kKeysRanOut);
  EXPECT_EQ(Cells(25, 1, 43), " Invalid entry.             ESC-acknowledge");
  ASSERT_EQ(Run({"Alt-P", "C", "256", "Enter", "Esc", "Esc", "Esc", "Alt-X"}).end,
            ThbinstEnd::kFinished);
  EXPECT_EQ(Written().lines_per_page, 55);
}

TEST_F(ThbinstPrinterTest, EpsonDefaultRestoresEveryValue) {
  ASSERT_EQ(Run({"Alt-P", "C", "99", "Enter", "[X", "Enter", "Esc", "Alt-P", "E", "Alt-X"}).end,
            ThbinstEnd::kFinished);
  EXPECT_EQ(Written(), PrinterCodes::BuiltIn());
  EXPECT_EQ(WorkBytes(), DefaultTableBytes());
}

}  // namespace
}  // namespace thb
