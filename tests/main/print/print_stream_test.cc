#include "main/print/print_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/default_table.h"
#include "table/field_type.h"

namespace thb {
namespace {

// Printer codes that read in a failing comparison, and lines 30 characters wide.
PrinterCodes ReadableCodes() {
  // Codes that are not replaced below keep their built-in values.
  PrinterCodes codes = PrinterCodes::BuiltIn();
  codes.lines_per_page = 55;
  // Must agree with the 30 blanks in Pad, At, kSeparator and Header, or the byte-for-byte
  // comparisons fail.
  codes.chars_per_line = 30;
  codes.reset.Assign("<R>");
  codes.form_feed.Assign("<F>");
  codes.enlarged_set.Assign("<E>");
  codes.enlarged_cancel.Assign("<e>");
  codes.condensed_set.Assign("<C>");
  codes.condensed_cancel.Assign("<c>");
  codes.underline_set.Assign("<U>");
  codes.underline_cancel.Assign("<u>");
  return codes;
}

// Some arguments change meaning with the type. For totals, length is the number of the summed
// field, and a subtotal's second is its break field; for a formula, length is the formula's
// number; for a choice, second is the number of its list. Fields that store nothing in the record
// take position 0.
FieldDefinition Field(FieldType type, std::string_view title, uint8_t length, uint8_t position,
                      uint8_t print_line, uint8_t print_column, uint8_t second = 0) {
  FieldDefinition d;
  d.type = static_cast<uint8_t>(type);
  d.title.Assign(title);
  d.length = length;
  d.position = position;
  d.second = second;
  d.print_line = print_line;
  d.print_column = print_column;
  return d;
}

// Fills up to the width but leaves a longer text whole, so an overlong line shows in the
// comparison instead of being cut.
std::string Pad(std::string text, size_t width = 30) {
  text.resize(std::max(text.size(), width), ' ');
  return text;
}

// The text of `length` characters from `column` (1-based) of a line of 30 blanks.
std::string At(int column, std::string_view text, std::string line = std::string(30, ' ')) {
  // Overwrites rather than inserts, so calls can nest to put several fields on one line: At(10,
  // "Cost:...", At(1, "Room:A")). A text running past the end makes the line longer.
  line.replace(static_cast<size_t>(column - 1), text.size(), text);
  return line;
}

// A record line first cancels the underline, because the header and the separator both leave it
// switched on.
std::string RecordLine(const std::string& line) {
  return "<u>" + line + "\r\n";
}
// Underlined blanks draw the rule across the page. The cancelling code is not part of it; it comes
// with the next line printed.
const std::string kSeparator = "<U>" + std::string(30, ' ') + "\r\n";

// The header of a subject without heading fields.
std::string Header(std::string_view title_line) {
  // Three lines: the title, condensed and enlarged; the line for the titles of heading fields,
  // blank here; and an underlined blank line that closes the header.
  return "<u><C><E>" + std::string(title_line) + "\r\n<c>" + std::string(30, ' ') + "\r\n<U>" +
         std::string(30, ' ') + "\r\n";
}

class PrintStreamTest : public testing::Test {
 protected:
  PrintStreamTest() {
    table_.printer_codes = ReadableCodes();
    subject().title.Assign("Rooms");
  }

  // Subject 0 is also the one that Source prints, so changes made here reach the report.
  SubjectDefinition& subject() { return table_.subject(0); }
  // Blanks fill the record to its full capacity, so a test gives the text only as far as its last
  // used field.
  void Add(std::string text) {
    Record r;
    text.resize(kRecordTextCapacity, ' ');
    r.text.Assign(text);
    records_.Append(r);
  }
  PrintSource Source() const { return PrintSource{table_, 0, records_}; }
  std::string Report() {
    StringPrintOutput out;
    PrintReport(Source(), out);
    return out.bytes();
  }
  std::string Forms(int count) {
    StringPrintOutput out;
    PrintBlankForms(Source(), count, out);
    return out.bytes();
  }

  TableDefinitions table_;
  RecordList records_;
};

// A room (text), a cost (dollar), the cost by room and the cost of everything.
class ThreePassesTest : public PrintStreamTest {
 protected:
  ThreePassesTest() {
    subject().field(1) = Field(FieldType::kText, "Room:", 2, 1, 1, 1);
    subject().field(2) = Field(FieldType::kDollar, "Cost:", 10, 3, 1, 10);
    subject().field(3) = Field(FieldType::kSubtotal, "By room", 2, 0, 2, 1, 1);
    subject().field(4) = Field(FieldType::kAccumulator, "All", 2, 0, 3, 1);
  }
};

// A group ends where the next record has another room, or where no record follows. The accumulator
// comes once, after the last group: 1.00 + 2.50 + 4.00 = 7.50.
TEST_F(ThreePassesTest, RecordsSubtotalsAfterEachGroupAndTotalsByteForByte) {
  Add("A        100");
  Add("A        250");
  Add("B        400");
  const std::string expected =
      Header("                        R o o m s ") +
      // A, 1.00: nothing of it ends a group.
      RecordLine(At(10, "Cost:        1.00", At(1, "Room:A"))) +
      // A, 2.50: the A group ends; its sub-total is 3.50, then the separator.
      RecordLine(At(10, "Cost:        2.50", At(1, "Room:A"))) +
      RecordLine(Pad("By room:           3.50")) + kSeparator +
      // B, 4.00: the last record ends its group, which started again from 0.
      RecordLine(At(10, "Cost:        4.00", At(1, "Room:B"))) +
      RecordLine(Pad("By room:           4.00")) + kSeparator +
      // The accumulator's total, the separator, the form feed.
      RecordLine(Pad("All:           7.50")) + kSeparator + "<F>";
  EXPECT_EQ(Report(), expected);
}

TEST_F(ThreePassesTest, ABreakFieldComparesItsWholeLengthBlanksIncluded) {
  Add("         100");
  Add("         200");
  Add("A        400");
  const std::string report = Report();
  // The separator is part of the searched text, so the match has to be a subtotal line that closes
  // its group. The two blank rooms form one group: 1.00 + 2.00.
  EXPECT_NE(report.find(RecordLine(Pad("By room:           3.00")) + kSeparator),
            std::string::npos);
  EXPECT_NE(report.find(RecordLine(Pad("By room:           4.00")) + kSeparator),
            std::string::npos);
}

TEST_F(ThreePassesTest, TotalsAreSixtyFourBitsAndSkipWhatDoesNotRead) {
  // Each amount alone is beyond 32 bits; "1x" does not read and adds nothing.
  Add("A 9999999999");
  Add("A 9999999999");
  Add("A        1x");
  const std::string report = Report();
  // 2 x 9,999,999,999 is 19,999,999,998 hundredths.
  EXPECT_NE(report.find("All:   199,999,999.98"), std::string::npos) << report;
}

struct ReadCase {
  std::string_view characters;
  bool reads;
  int64_t hundredths;
};

class RunningTotalReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(RunningTotalReadTest, ReadsWholeHundredths) {
  // No readable case expects -7, so a read that reports success without storing a value is
  // noticed.
  int64_t value = -7;
  EXPECT_EQ(ReadRunningTotalValue(GetParam().characters, &value), GetParam().reads)
      << GetParam().characters;
  // What a refused read leaves in value is not checked.
  if (GetParam().reads) {
    EXPECT_EQ(value, GetParam().hundredths);
  }
}

// The point is dropped, not read as a decimal point: "12.50" gives 1250 hundredths. The last two
// cases stand on either side of the 64-bit limit, where one more is refused instead of wrapping
// round.
INSTANTIATE_TEST_SUITE_P(PrintStream, RunningTotalReadTest,
                         testing::Values(ReadCase{"      1250", true, 1250},
                                         ReadCase{"     12.50", true, 1250},
                                         ReadCase{"  -5", true, -5}, ReadCase{"", false, 0},
                                         ReadCase{"    ", false, 0}, ReadCase{"12a", false, 0},
                                         ReadCase{"1-2", false, 0},
                                         ReadCase{"9223372036854775807", true, INT64_MAX},
                                         ReadCase{"9223372036854775808", false, 0}));

TEST_F(PrintStreamTest, AHeadingFieldHasItsTitleInTheHeadingAndItsValuesWithoutIt) {
  FieldDefinition item = Field(FieldType::kText, "Item", 8, 1, 1, 5);
  // The flag moves the title from beside the value to the second header line. "Item" is shorter
  // than the field's 8 characters, so title and value both start at column 5.
  item.print_flag = 'H';
  subject().field(1) = item;
  Add("Lamp");
  const std::string expected = "<u><C><E>                        R o o m s \r\n<c>" +
                               At(5, "Item") + "\r\n<U>" + std::string(30, ' ') + "\r\n" +
                               RecordLine(At(5, "Lamp    ")) + kSeparator + "<F>";
  EXPECT_EQ(Report(), expected);
}

struct ColumnCase {
  std::string_view title;
  uint8_t length;
  uint8_t print_column;
  int effective;
};

// A total's title never goes into the heading, so an "H" does not move its sum: it prints with its
// title at its print column, where a long title would move a heading field left.
TEST_F(ThreePassesTest, TotalsFlaggedAsHeadingsPrintAtTheirPrintColumn) {
  subject().field(3) = Field(FieldType::kSubtotal, "By room", 2, 0, 2, 10, 1);
  // Under the heading rule this title would move 11 - 2 - 2 = 7 columns left, from 8 to 1. Staying
  // at 8 shows that the rule is not applied to totals.
  subject().field(4) = Field(FieldType::kAccumulator, "All of them", 2, 0, 3, 8);
  subject().field(3).print_flag = 'H';
  subject().field(4).print_flag = 'H';
  Add("A        100");
  const std::string expected = Header("                        R o o m s ") +
                               RecordLine(At(10, "Cost:        1.00", At(1, "Room:A"))) +
                               RecordLine(At(10, "By room:           1.00")) + kSeparator +
                               RecordLine(At(8, "All of them:           1.00")) + kSeparator +
                               "<F>";
  EXPECT_EQ(Report(), expected);
}

class EffectiveColumnTest : public testing::TestWithParam<ColumnCase> {};

// The shift is the title's length without outer blanks, less 2, less the field's length, when that
// is above zero. For "  Serial Number  " it is 13 - 2 - 5 = 6, so column 20 becomes 14.
TEST_P(EffectiveColumnTest, ALongHeadingMovesLeftOfItsValues) {
  FieldDefinition d =
      Field(FieldType::kText, GetParam().title, GetParam().length, 1, 1, GetParam().print_column);
  d.print_flag = 'H';
  EXPECT_EQ(EffectivePrintColumn(d), GetParam().effective) << GetParam().title;
}

INSTANTIATE_TEST_SUITE_P(
    PrintStream, EffectiveColumnTest,
    testing::Values(ColumnCase{"Description", 9, 20, 20},        // 11 - 2 = 9: no shift
                    ColumnCase{"Description", 8, 20, 19},        // one too long
                    ColumnCase{"  Serial Number  ", 5, 20, 14},  // blanks do not count
                    ColumnCase{"Description", 2, 5, 1}));        // never left of column 1

struct TitleCase {
  size_t length;
  std::string_view first_printed;  // the first character of the title on the line
};

class TitleLineTest : public testing::TestWithParam<TitleCase> {};

// A blank follows each letter, so letter k stands at place 2k - 1 of the spaced title. With 40
// letters nothing stands before them, and place 11 holds the sixth letter, F. Shorter titles have
// blanks in front that are cut first: 29 letters still show their A, 30 begin with B.
TEST_P(TitleLineTest, CharactersElevenToNinetyOfTheSpacedTitle) {
  std::string title;
  // Running letters let the first one printed tell how much of the title was cut.
  for (size_t i = 0; i < GetParam().length; ++i) title += static_cast<char>('A' + i % 26);
  TableDefinitions table;
  table.printer_codes = ReadableCodes();
  table.subject(0).title.Assign(title);
  RecordList none;
  StringPrintOutput out;
  PrintPageHeader(PrintSource{table, 0, none}, out);
  const std::string& bytes = out.bytes();
  // Skips the nine characters of "<u><C><E>", which come before the title on the first line.
  const std::string line = bytes.substr(9, bytes.find("\r\n") - 9);
  const size_t first = line.find_first_not_of(' ');
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(line.substr(first, 1), GetParam().first_printed) << "title of " << GetParam().length;
}

INSTANTIATE_TEST_SUITE_P(PrintStream, TitleLineTest,
                         testing::Values(TitleCase{29, "A"}, TitleCase{30, "B"}, TitleCase{39, "F"},
                                         TitleCase{40, "F"}));

TEST_F(ThreePassesTest, APageEndsWithAFormFeedAndANewHeaderOnceTheLinesArePastTheLimit) {
  // With this limit the count goes from 1 to 4 after the first record and to 7 after the second,
  // which is past 6.
  table_.printer_codes.lines_per_page = 6;
  for (int i = 0; i < 4; ++i) Add("A        100");
  const std::string report = Report();
  // A record counts its line and one for each pass: three. The count starts at 1, so it is past 6
  // after the second record; the fourth ends the group, whose sub-total and separator take it
  // past 6 again.
  const std::string page_break = "<F>" + Header("                        R o o m s ");
  // The pattern includes the header, so the form feed that ends the report, with nothing behind
  // it, is not counted.
  size_t breaks = 0;
  for (size_t at = report.find(page_break); at != std::string::npos;
       at = report.find(page_break, at + 1)) {
    ++breaks;
  }
  EXPECT_EQ(breaks, 2u) << report;
  const size_t first_break = report.find(page_break);
  const std::string first_page = report.substr(0, first_break);
  size_t records_on_first_page = 0;
  for (size_t at = first_page.find("Room:A"); at != std::string::npos;
       at = first_page.find("Room:A", at + 1)) {
    ++records_on_first_page;
  }
  EXPECT_EQ(records_on_first_page, 2u);
}

TEST_F(PrintStreamTest, CodesAreSentAsStoredWithTheirLengthsClamped) {
  table_.printer_codes.form_feed.Assign("<F>!");
  // The length byte now claims 200 characters while the code holds four. The output has to end
  // with those four, not with bytes from behind them.
  table_.printer_codes.form_feed.set_length_byte(200);
  table_.printer_codes.reset.Assign("");
  StringPrintOutput out;
  PrintReport(Source(), out);
  PrintReset(table_.printer_codes, out);
  EXPECT_EQ(out.bytes().substr(out.bytes().size() - 4), "<F>!");
}

struct FormsCase {
  int count;
  std::vector<int> forms_on_each_page;
};

// Four data fields, then a field of type none: 2 x 5 + 1 = 11 lines a form, five forms a page.
class BlankFormsTest : public PrintStreamTest, public testing::WithParamInterface<FormsCase> {
 protected:
  BlankFormsTest() {
    subject().field(1) = Field(FieldType::kText, "Room:", 2, 1, 0, 0);
    subject().field(2) = Field(FieldType::kDollar, "Cost:", 10, 3, 0, 0);
    subject().field(3) = Field(FieldType::kDate, "Bought:", 6, 13, 0, 0);
    subject().field(4) = Field(FieldType::kPhone, "Shop:", 10, 19, 0, 0);
  }
};

TEST_P(BlankFormsTest, FillsThePagesAndPutsTheRestOnTheLast) {
  // The expected pages in the cases are worked out for five forms a page, so another number would
  // make them meaningless.
  ASSERT_EQ(BlankFormsPerPage(subject()), 5);
  const std::string bytes = Forms(GetParam().count);
  // Each form closes with one such rule, 80 wide whatever chars_per_line says, so counting rules
  // counts forms.
  const std::string rule = std::string(80, '-') + "\r\n";
  std::vector<int> pages;
  size_t from = 0;
  for (size_t end = bytes.find("<F>"); end != std::string::npos; end = bytes.find("<F>", from)) {
    const std::string page = bytes.substr(from, end - from);
    EXPECT_EQ(page.rfind(Header("                        R o o m s "), 0), 0u);
    int forms = 0;
    for (size_t at = page.find(rule); at != std::string::npos; at = page.find(rule, at + 1))
      ++forms;
    pages.push_back(forms);
    from = end + 3;
  }
  // Nothing may follow the last form feed. With a count of 0 the stream is empty: no header, no
  // form feed and no page.
  EXPECT_EQ(from, bytes.size());
  EXPECT_EQ(pages, GetParam().forms_on_each_page);
}

// Ten forms fill two pages exactly and must not bring on an empty third; seven leave two for the
// last page.
INSTANTIATE_TEST_SUITE_P(PrintStream, BlankFormsTest,
                         testing::Values(FormsCase{10, {5, 5}}, FormsCase{7, {5, 2}},
                                         FormsCase{5, {5}}, FormsCase{1, {1}}, FormsCase{0, {}}));

TEST_F(BlankFormsTest, OneFormIsATitledLineOfUnderscoresPerDataField) {
  const std::string bytes = Forms(1);
  const std::string form = bytes.substr(Header("                        R o o m s ").size());
  // Title and underscores together make 60 characters: 5 + 55 for "Room:", 7 + 53 for "Bought:".
  const std::string underscores(55, '_');
  EXPECT_EQ(form, "\r\n<u>Room:" + underscores + "\r\n\r\n<u>Cost:" + underscores +
                      "\r\n\r\n<u>Bought:" + underscores.substr(2) +
                      "\r\n\r\n<u>Shop:" + underscores + "\r\n" + std::string(80, '-') + "\r\n<F>");
}

TEST(BlankFormLinesTest, CountFromTheFirstFieldThatIsNoDataField) {
  SubjectDefinition s;
  for (int j = 1; j <= kFieldsPerSubject; ++j) s.field(j).type = 4;
  EXPECT_EQ(LinesPerBlankForm(s), 37);  // none found: 18
  EXPECT_EQ(BlankFormsPerPage(s), 1);
  s.field(3).type = static_cast<uint8_t>(FieldType::kAccumulator);
  // Twice the number of the first field that is no data field, plus one: 2 x 3 + 1 = 7, as 2 x 18
  // + 1 = 37 above.
  EXPECT_EQ(LinesPerBlankForm(s), 7);
  // Nine forms of 7 lines take 63 lines; in BlankFormsTest a sixth form of 11 lines, making 66, no
  // longer fits.
  EXPECT_EQ(BlankFormsPerPage(s), 9);
  s.field(1).type = 0;  // field 1 does not count
  EXPECT_EQ(LinesPerBlankForm(s), 7);
}

// The default subjects have print line 0 on every field: they print as their data window lays
// them out.
TEST(DerivedLayoutTest, HouseholdInventoryPrintsItsScreenRowsAsLines) {
  TableDefinitions table = DefaultTable();
  const int household = 2;
  ASSERT_EQ(table.subject(household).title.view(), "Household Inventory");
  const PrintLayout layout = LayOutForPrinting(table.subject(household));
  EXPECT_TRUE(layout.derived);
  // Rows 2, 4, 6, 8, 10, 12, 14 and 15 become lines 1 to 8.
  const std::vector<std::pair<int, int>> expected = {{1, 2},  {2, 2},  {2, 41}, {3, 2},
                                                     {4, 2},  {5, 2},  {6, 2},  {7, 2},
                                                     {6, 41}, {7, 41}, {8, 2},  {8, 41}};
  for (int j = 1; j <= 12; ++j) {
    EXPECT_EQ(layout.place(j).line, expected[static_cast<size_t>(j - 1)].first) << "field " << j;
    EXPECT_EQ(layout.place(j).column, expected[static_cast<size_t>(j - 1)].second) << "field " << j;
  }
  EXPECT_EQ(layout.walk_end, 13);

  RecordList records;
  Record r;
  std::string text(kRecordTextCapacity, ' ');
  text.replace(0, 7, "Kitchen");
  text.replace(15, 4, "Oven");
  text.replace(121, 10, "     45000");
  text.replace(131, 10, "     30000");
  r.text.Assign(text);
  records.Append(r);
  table.printer_codes.chars_per_line = 80;
  StringPrintOutput out;
  PrintReport(PrintSource{table, household, records}, out);
  const std::string& bytes = out.bytes();
  const std::string underline_cancel("\x1b-\0", 3);
  EXPECT_NE(bytes.find(underline_cancel + " Location: Kitchen        "), std::string::npos);
  EXPECT_NE(bytes.find(" Cost:       450.00"), std::string::npos);
  EXPECT_NE(bytes.find(" Cost by Room:         450.00"), std::string::npos);
  EXPECT_NE(bytes.find(" Total Value:         300.00"), std::string::npos) << bytes;
}

TEST(DerivedLayoutTest, AtMostSeventeenLinesAndPrintLinesOfItsOwnWin) {
  SubjectDefinition s;
  for (int j = 1; j <= kFieldsPerSubject; ++j) {
    s.field(j) = Field(FieldType::kText, "T", 1, static_cast<uint8_t>(j), 0, 0);
    s.field(j).screen_row = static_cast<uint8_t>(j);
    s.field(j).screen_column = 3;
  }
  PrintLayout layout = LayOutForPrinting(s);
  EXPECT_TRUE(layout.derived);
  EXPECT_EQ(layout.place(17).line, 17);
  EXPECT_EQ(layout.place(18).line, 0);
  s.field(5).print_line = 2;
  s.field(5).print_column = 9;
  layout = LayOutForPrinting(s);
  EXPECT_FALSE(layout.derived);
  EXPECT_EQ(layout.place(5).line, 2);
  EXPECT_EQ(layout.place(5).column, 9);
  EXPECT_EQ(layout.place(1).line, 0);
}

TEST_F(PrintStreamTest, FormulaAndChoiceFieldsPrintWhatTheDataWindowShows) {
  // Replaces everything the fixture set up, so the codes and the title have to be assigned again
  // after it.
  table_ = DefaultTable();
  table_.printer_codes = ReadableCodes();
  table_.printer_codes.chars_per_line = 60;
  subject().title.Assign("Rooms");
  // Clears the default subject's fields, which would otherwise take part in the report beside the
  // five defined below.
  for (int j = 1; j <= kFieldsPerSubject; ++j) subject().field(j) = FieldDefinition::Blank();
  subject().field(1) = Field(FieldType::kDollar, "Cost:", 10, 1, 1, 1);
  subject().field(2) = Field(FieldType::kFormula, "Twice:", 1, 0, 1, 20);
  subject().field(3) = Field(FieldType::kChoice, "Pay:", 1, 11, 2, 1, 3);
  // A formula sees the accumulators' totals as the data window shows them.
  subject().field(4) = Field(FieldType::kAccumulator, "", 1, 0, 0, 0);
  subject().field(5) = Field(FieldType::kFormula, "Sum:", 2, 0, 3, 1);
  // Slot and field point at each other: field 2 has formula number 1 as its length, and slot 1
  // names field 2.
  table_.formula_table.slot(1).field = 2;
  table_.formula_table.slot(1).text.Assign("F1*2");
  table_.formula_table.slot(2).field = 5;
  table_.formula_table.slot(2).text.Assign("F4");
  std::string text = "   1234567";
  // The choice field at position 11 holds the entry's number as a byte, not as a digit: 2 picks
  // the list's second entry. The next record has a blank there, which counts as nothing chosen.
  text += '\x02';
  Add(text);
  Add("         5 ");
  const std::string report = Report();
  // 12,345.67 twice, in the amount form 14 wide; the choice's second entry and, with nothing
  // chosen, its first.
  const std::string frequency2 =
      table_.choice_table.entry(table_.choice_table.EntriesOf(3)[1]).text.str();
  const std::string frequency1 =
      table_.choice_table.entry(table_.choice_table.EntriesOf(3)[0]).text.str();
  EXPECT_NE(report.find("Cost:   12,345.67  Twice:     24,691.34"), std::string::npos) << report;
  EXPECT_NE(report.find("<u>Pay:" + frequency2), std::string::npos) << report;
  // The second record's 5 is 0.05, and twice that is 0.10.
  EXPECT_NE(report.find("Twice:          0.10"), std::string::npos) << report;
  EXPECT_NE(report.find("<u>Pay:" + frequency1), std::string::npos) << report;
  // 12,345.67 + 0.05: the formula reads the accumulator's total over both records.
  EXPECT_NE(report.find("<u>Sum:     12,345.72"), std::string::npos) << report;
}

}  // namespace
}  // namespace thb
