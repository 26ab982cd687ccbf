// Field layout operations: the definitions, the formula slots and every record's text follow
// each insert, delete, move, resize and change of type, without a screen.
#include "table/field_layout.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "table/field_type.h"

namespace thb {
namespace {

// Type codes as the bytes that FieldDefinition::type stores, so lines can be written without
// casts. Code 5, a date type, has no name here and stands as a bare 5 in kTypes below.
constexpr uint8_t kNone = 0;
constexpr uint8_t kFormula = 1;
constexpr uint8_t kSubtotal = 2;
constexpr uint8_t kAccumulator = 3;
constexpr uint8_t kText = 4;
constexpr uint8_t kMonthYear = 6;
constexpr uint8_t kNumber = 7;
constexpr uint8_t kDollar = 8;
constexpr uint8_t kPhone = 9;
constexpr uint8_t kChoice = 10;

constexpr int kSubject = 1;  // a subject behind another, so indexes are not all 0

struct Line {
  uint8_t type;
  uint8_t length;  // data fields: characters; formula: slot; totals: the summed field
  uint8_t second = 0;
};

// A table whose subject 1 has the given lines (titled "L1", "L2", ...) at their recalculated
// positions, and one record per text, the texts written field by field.
class FieldLayoutTest : public ::testing::Test {
 protected:
  // Writes the raw fields first and derives the rest from them: positions from the lengths, then
  // sequence numbers, then routines. Fields beyond the given lines are not cleared, so a test that
  // defines a second layout resets state_ to a new TableState first.
  void Define(const std::vector<Line>& lines) {
    for (int s = 0; s <= kSubject; ++s) {
      state_.definitions.subject(s).title.Assign("Subject " + std::to_string(s));
      NewList(state_, s);
    }
    // A record of the subject in front, there to show that an operation on subject 1 leaves other
    // lists alone.
    state_.lists[0]->Append(Record{0, PascalString<254>("other subject's record")});
    SubjectDefinition& subject = state_.definitions.subject(kSubject);
    for (size_t i = 0; i < lines.size(); ++i) {
      FieldDefinition& field = subject.fields[i];
      field.type = lines[i].type;
      field.length = lines[i].length;
      field.second = lines[i].second;
      field.title.Assign("L" + std::to_string(i + 1));
    }
    RecalculatePositions(subject);
    Renumber(subject);
    ChooseRoutines(state_, kSubject);
  }
  // The text is stored as given, without padding, so a test decides whether a record is exactly as
  // long as its layout, shorter, or filled out with blanks.
  void AddRecord(std::string_view text) {
    Record record;
    record.subject = kSubject;
    record.text.Assign(text);
    list().Append(record);
  }
  // Writes only the slot's side of the link. For a formula line the test also gives the slot's
  // number as the line's length, so the two must be kept in step by hand.
  void TakeFormulaSlot(int slot, int line, std::string_view text) {
    FormulaSlot& s = state_.definitions.formula_table.slot(slot);
    s.subject = kSubject;
    s.field = static_cast<uint8_t>(line);
    s.text.Assign(text);
  }

  // Needs Define to have run, since that is what makes the subject's list.
  RecordList& list() { return *state_.list(kSubject); }
  SubjectDefinition& subject() { return state_.definitions.subject(kSubject); }
  FieldDefinition& line(int j) { return subject().field(j); }
  std::string text(size_t r) { return list()[r].text.str(); }
  // Cuts only the blank titles at the end; an untitled line between titled ones stays as "", so a
  // gap in the layout shows up in the comparison.
  std::vector<std::string> titles() {
    std::vector<std::string> t;
    for (const FieldDefinition& f : subject().fields) t.push_back(f.title.str());
    while (!t.empty() && t.back().empty()) t.pop_back();
    return t;
  }
  // Lines of type none are skipped but totals are kept, so the result has one number per typed
  // line, with 0 for a total.
  std::vector<int> positions() {
    std::vector<int> p;
    for (const FieldDefinition& f : subject().fields) {
      if (f.type != kNone) p.push_back(f.position);
    }
    return p;
  }

  TableState state_;
};

// ---- resizing ----

struct ResizeCase {
  const char* name;
  uint8_t type;
  int from, to;
  const char* before;  // the record: this field, then "|after"
  const char* after;
};

TEST_F(FieldLayoutTest, ResizeWidensAndNarrowsAtTheTypesEnd) {
  const ResizeCase cases[] = {
      {"text 20 to 15 loses its last five", kText, 20, 15, "abcdefghijklmnopqrst",
       "abcdefghijklmno"},
      {"text 5 to 8 gains blanks behind", kText, 5, 8, "abcde", "abcde   "},
      {"dollar 6 to 8 gains blanks in front", kDollar, 6, 8, "  1250", "    1250"},
      {"dollar 8 to 6 loses its front", kDollar, 8, 6, "  123456", "123456"},
      {"number 3 to 5", kNumber, 3, 5, " 42", "   42"},
      {"month-year 10 to 4 keeps the first four", kMonthYear, 10, 4, "1226xxxxxx", "1226"},
      {"phone 3 to 10", kPhone, 3, 10, "555", "555       "},
  };
  for (const ResizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    state_ = TableState();
    Define({{c.type, static_cast<uint8_t>(c.from)}, {kText, 6}});
    AddRecord(std::string(c.before) + "|after");
    AddRecord(std::string(c.before) + "|after" + std::string(100, ' '));
    const LayoutFit fit = ResizeField(state_, kSubject, 1, c.to);
    EXPECT_TRUE(fit.fits);
    EXPECT_EQ(fit.end, c.to + 6);
    EXPECT_EQ(line(1).length, c.to);
    EXPECT_EQ(line(2).position, c.to + 1);
    EXPECT_EQ(text(0), std::string(c.after) + "|after");
    EXPECT_EQ(text(1).substr(0, static_cast<size_t>(c.to) + 6), std::string(c.after) + "|after");
    EXPECT_TRUE(state_.changes.records_changed);
    EXPECT_EQ((*std::as_const(state_).list(0))[0].text.view(), "other subject's record");
  }
}

TEST_F(FieldLayoutTest, LayoutEndingAt254IsTakenAnd255Refused) {
  Define({{kText, 200}, {kText, 50}, {kNumber, 3}});
  AddRecord(std::string(200, 'a') + std::string(50, 'b') + "123");

  // 200 + 50 + 3 is 253, so one more character ends the layout exactly at 254, the most a record
  // holds.
  LayoutFit fit = ResizeField(state_, kSubject, 3, 4);
  EXPECT_TRUE(fit.fits);
  EXPECT_EQ(fit.end, 254);
  EXPECT_EQ(text(0), std::string(200, 'a') + std::string(50, 'b') + " 123");

  // The accepted resize may have set the flag, so it is cleared to let the check below speak for
  // the refused one alone.
  state_.changes = ChangeFlags();
  // 200 + 51 + 4 is 255, one character too many, which is the count reported as overflowing. A
  // refusal must leave lengths, positions, records and flags as they were.
  fit = ResizeField(state_, kSubject, 2, 51);
  EXPECT_FALSE(fit.fits);
  EXPECT_EQ(fit.overflowing, 1);
  EXPECT_EQ(line(2).length, 50) << "the old length is kept";
  EXPECT_EQ(line(3).position, 251);
  EXPECT_EQ(text(0), std::string(200, 'a') + std::string(50, 'b') + " 123");
  EXPECT_FALSE(state_.changes.records_changed);
}

TEST_F(FieldLayoutTest, FieldBehindATotalStartsRightAfterTheDataFieldBeforeIt) {
  // The text takes 1 to 5, so the dollar field starts at 6 although a total stands between them;
  // it ends at 11 and the last text starts at 12.
  Define({{kText, 5}, {kAccumulator, 3}, {kDollar, 6}, {kFormula, 1}, {kText, 2}});
  EXPECT_EQ(positions(), (std::vector<int>{1, 0, 6, 0, 12}));
  EXPECT_EQ(subject().field(2).sequence, 2);
}

// ---- insert ----

TEST_F(FieldLayoutTest, InsertBeforeTheFirstFieldThenALengthPutsBlanksInFront) {
  Define({{kText, 3}, {kDollar, 4}});
  AddRecord("abc  12");
  ASSERT_TRUE(InsertDefinition(state_, kSubject, 1));
  EXPECT_EQ(titles(), (std::vector<std::string>{"", "L1", "L2"}));
  EXPECT_EQ(line(1), FieldDefinition::Blank());
  EXPECT_EQ(text(0), "abc  12") << "records wait for the new field's length";

  // A new data type starts with length 0, so the records still hold no characters for it; the
  // resize that follows is what puts the five blanks in.
  ChangeFieldType(state_, kSubject, 1, kText);
  EXPECT_EQ(line(1).length, 0);
  ResizeField(state_, kSubject, 1, 5);
  EXPECT_EQ(text(0), "     abc  12");
  EXPECT_EQ(positions(), (std::vector<int>{1, 6, 9}));
  EXPECT_EQ(line(2).sequence, 2);
  EXPECT_EQ(state_.routine(kSubject, 1), FieldRoutine::kText);
  EXPECT_EQ(state_.routine(kSubject, 3), FieldRoutine::kDollar);
}

TEST_F(FieldLayoutTest, InsertMovesTotalsFieldNumbersButNeverAFormulaNumber) {
  Define({{kText, 3},
          {kDollar, 6},
          {kNumber, 2},
          {kFormula, 2},
          {kAccumulator, 2},
          {kSubtotal, 3, 1},
          {kAccumulator, 0},
          {kSubtotal, 19, 99}});
  TakeFormulaSlot(2, 4, "F2*2");
  ASSERT_TRUE(InsertDefinition(state_, kSubject, 2));
  EXPECT_EQ(line(5).type, kFormula);
  EXPECT_EQ(line(5).length, 2) << "formula number kept";
  EXPECT_EQ(state_.definitions.formula_table.slot(2).field, 5) << "its slot follows its line";
  EXPECT_EQ(line(6).length, 3) << "accumulator of field 2 now of field 3";
  EXPECT_EQ(line(7).length, 4);
  EXPECT_EQ(line(7).second, 1) << "break field 1 lies before the insert";
  EXPECT_EQ(line(8).length, 0) << "numbers that name nothing are kept as typed";
  EXPECT_EQ(line(9).length, 19);
  EXPECT_EQ(line(9).second, 99);
}

TEST_F(FieldLayoutTest, InsertOnAFullListIsRefused) {
  std::vector<Line> lines(kFieldsPerSubject, Line{kText, 1});
  Define(lines);
  AddRecord(std::string(18, 'x'));
  const SubjectDefinition before = subject();
  EXPECT_FALSE(InsertDefinition(state_, kSubject, 3));
  EXPECT_EQ(subject(), before);
  EXPECT_EQ(text(0), std::string(18, 'x'));
}

// ---- delete ----

TEST_F(FieldLayoutTest, DeleteTakesADataFieldsCharactersOutOfEveryRecord) {
  Define({{kText, 3}, {kNumber, 2}, {kAccumulator, 2}, {kSubtotal, 1, 2}, {kPhone, 10}});
  // Reads as "abc", "42" and the phone number "5551234567"; without its first three characters 12
  // are left.
  AddRecord("abc425551234567");
  AddRecord("xy");  // shorter than the layout
  DeleteDefinition(state_, kSubject, 1);
  EXPECT_EQ(titles(), (std::vector<std::string>{"L2", "L3", "L4", "L5"}));
  EXPECT_EQ(text(0), "425551234567");
  // The short record is treated as if filled out with blanks to the layout's 15 characters. Taking
  // out the first 3 removes "xy" and leaves 12 blanks.
  EXPECT_EQ(text(1), std::string(12, ' '));
  EXPECT_EQ(positions(), (std::vector<int>{1, 0, 0, 3}));
  EXPECT_EQ(line(2).length, 1) << "accumulator of field 2 follows it to line 1";
  EXPECT_EQ(line(3).length, 0) << "a number naming the deleted field names nothing";
  EXPECT_EQ(line(3).second, 1);
  EXPECT_EQ(line(5), FieldDefinition::Blank());
  EXPECT_EQ(state_.routine(kSubject, 18), FieldRoutine::kText);
  EXPECT_EQ(line(4).sequence, 4);
}

TEST_F(FieldLayoutTest, DeleteATotalLeavesTheRecordsAndFreesADeletedFormulasSlot) {
  Define({{kText, 3}, {kAccumulator, 1}, {kFormula, 5}, {kDollar, 4}});
  TakeFormulaSlot(5, 3, "F4+1");
  AddRecord("abc  99");
  DeleteDefinition(state_, kSubject, 2);
  EXPECT_EQ(text(0), "abc  99");
  EXPECT_EQ(state_.definitions.formula_table.slot(5).field, 2);
  DeleteDefinition(state_, kSubject, 2);
  EXPECT_TRUE(state_.definitions.formula_table.slot(5).free());
  EXPECT_EQ(titles(), (std::vector<std::string>{"L1", "L4"}));
  EXPECT_EQ(text(0), "abc  99");
}

// The last line has none behind it to move up, so the delete only has to blank it and drop the
// record's last character.
TEST_F(FieldLayoutTest, DeleteLine18BlanksIt) {
  std::vector<Line> lines(kFieldsPerSubject, Line{kText, 1});
  Define(lines);
  AddRecord(std::string(17, 'x') + "y");
  DeleteDefinition(state_, kSubject, 18);
  EXPECT_EQ(line(18), FieldDefinition::Blank());
  EXPECT_EQ(text(0), std::string(17, 'x'));
}

// ---- move ----

struct MoveCase {
  const char* name;
  int from, before;
  std::vector<std::string> titles;
  const char* record;
};

TEST_F(FieldLayoutTest, MoveCarriesTheFieldsCharactersAlong) {
  const MoveCase cases[] = {
      {"last data field to line 1", 4, 1, {"L4", "L1", "L2", "L3"}, "dddaabbb"},
      {"first to the end", 1, 5, {"L2", "L3", "L4", "L1"}, "bbbdddaa"},
      {"behind the last line",
       1,
       19,
       {"L2", "L3", "L4", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "L1"},
       "bbbdddaa"},
      {"onto its own line", 2, 2, {"L1", "L2", "L3", "L4"}, "aabbbddd"},
      {"onto the line below", 2, 3, {"L1", "L2", "L3", "L4"}, "aabbbddd"},
      {"a total up", 3, 1, {"L3", "L1", "L2", "L4"}, "aabbbddd"},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    state_ = TableState();
    Define({{kText, 2}, {kText, 3}, {kAccumulator, 4}, {kNumber, 3}});
    AddRecord("aabbbddd");
    MoveDefinition(state_, kSubject, c.from, c.before);
    EXPECT_EQ(titles(), c.titles);
    EXPECT_EQ(text(0), c.record);
    // Holds for each case, including those that leave the text as it was, such as a move onto its
    // own line or the move of a total.
    EXPECT_TRUE(state_.changes.records_changed);
    // The accumulator (L3) still sums the number field (L4), wherever the two went.
    int accumulator = 0, number = 0;
    for (int j = 1; j <= kFieldsPerSubject; ++j) {
      if (line(j).title.view() == "L3") accumulator = j;
      if (line(j).title.view() == "L4") number = j;
    }
    EXPECT_EQ(line(accumulator).length, number);
  }
}

TEST_F(FieldLayoutTest, MoveKeepsTotalsOnTheFieldsTheyNameAndTheFormulaOnItsLine) {
  Define({{kDollar, 4}, {kAccumulator, 1}, {kFormula, 7}, {kNumber, 2}, {kSubtotal, 4, 1}});
  TakeFormulaSlot(7, 3, "F1/2");
  AddRecord("  1012");
  MoveDefinition(state_, kSubject, 1, 6);  // the dollar field behind the subtotal
  EXPECT_EQ(titles(), (std::vector<std::string>{"L2", "L3", "L4", "L5", "L1"}));
  EXPECT_EQ(line(1).length, 5) << "the accumulator still sums the dollar field";
  EXPECT_EQ(line(4).length, 3);
  EXPECT_EQ(line(4).second, 5);
  EXPECT_EQ(state_.definitions.formula_table.slot(7).field, 2);
  EXPECT_EQ(text(0), "12  10");
  EXPECT_EQ(positions(), (std::vector<int>{0, 0, 1, 0, 3}));
}

// No blank line is free to pass fields through here, so the moved field and its character have to
// be held aside while the other 17 shift down.
TEST_F(FieldLayoutTest, MoveOnAFullListLosesNothing) {
  std::vector<Line> lines(kFieldsPerSubject, Line{kText, 1});
  Define(lines);
  AddRecord("abcdefghijklmnopqr");
  MoveDefinition(state_, kSubject, 18, 1);
  EXPECT_EQ(text(0), "rabcdefghijklmnopq");
  EXPECT_EQ(line(1).title.view(), "L18");
  EXPECT_EQ(line(18).title.view(), "L17");
}

// ---- type changes ----

TEST_F(FieldLayoutTest, TypeChangesKeepRecordsAndDefinitionsAligned) {
  Define({{kText, 3}, {kText, 4}, {kDollar, 2}});
  TakeFormulaSlot(4, 9, "other subject's line");
  // Slot 4 is given to subject 0, so a leftover length of 4 read as a formula number would point
  // at another subject's formula.
  state_.definitions.formula_table.slot(4).subject = 0;
  AddRecord("abcdefg12");

  // "defg" leaves the record and the dollar field closes up from position 8 to 4. The length goes
  // to 0 because the same byte means characters in a data field and a field number in a total.
  ChangeFieldType(state_, kSubject, 2, kAccumulator);  // data -> arithmetic
  EXPECT_EQ(text(0), "abc12");
  EXPECT_EQ(line(2).length, 0) << "a length of 4 would name field 4";
  EXPECT_EQ(line(2).position, 0);
  EXPECT_EQ(line(3).position, 4);
  EXPECT_EQ(state_.routine(kSubject, 2), FieldRoutine::kTotal);

  line(2).length = 4;
  ChangeFieldType(state_, kSubject, 2, kFormula);  // arithmetic -> arithmetic
  EXPECT_EQ(line(2).length, 0) << "field number 4 must not become formula 4";

  // Becoming a data field adds no characters yet; the record gets its one blank only when the
  // resize gives the choice its fixed length of 1.
  ChangeFieldType(state_, kSubject, 2, kChoice);  // arithmetic -> data
  EXPECT_EQ(text(0), "abc12");
  EXPECT_EQ(line(2).length, 0);
  ResizeField(state_, kSubject, 2, FixedLengthOf(kChoice));
  EXPECT_EQ(text(0), "abc 12");

  ChangeFieldType(state_, kSubject, 1, kPhone);  // data -> data keeps the characters
  EXPECT_EQ(text(0), "abc 12");
  // The three characters stay although a phone number has a fixed length of 10; the change of type
  // alone does not resize the field.
  EXPECT_EQ(line(1).length, 3);

  // The dollar field's two characters leave the record and the line loses its sequence number,
  // while the lines before it keep theirs.
  ChangeFieldType(state_, kSubject, 3, kNone);  // data -> none
  EXPECT_EQ(text(0), "abc ");
  EXPECT_EQ(line(3).sequence, 0);
  EXPECT_EQ(line(2).sequence, 2);
  EXPECT_EQ(state_.routine(kSubject, 3), FieldRoutine::kDollar) << "none keeps the routine";
}

// ---- the property ----

// What a field holds in the model: its identity (its title), its type and, per record, its
// characters.
struct ModelField {
  std::string title;
  uint8_t type = kNone;
  int length = 0;
  std::vector<std::string> values;
};

class LayoutModel {
 public:
  explicit LayoutModel(size_t records) : records_(records) {}

  // Holds one entry per line of the subject, blank ones included, so each change must pair an
  // erase with an insert to keep the count. The braces give a count of default lines, since an int
  // does not convert to a ModelField.
  std::vector<ModelField> lines{kFieldsPerSubject};

  // Data fields lie end to end from position 1, so the sum of their lengths is also the last
  // position used, and 0 for a layout without data.
  int End() const {
    int end = 0;
    for (const ModelField& f : lines) end += IsDataField(f.type) ? f.length : 0;
    return end;
  }
  size_t records() const { return records_; }

 private:
  size_t records_;
};

std::string RandomCharacters(std::mt19937& random, int n) {
  // The range leaves out the blank, so a field's own characters cannot be mistaken for padding.
  // The distribution is over int because the standard does not allow it over char.
  std::uniform_int_distribution<int> c('!', '~');
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>(c(random));
  return s;
}

// A formula of the subject watched through the steps: the line it stands on and the lines its
// text names, each by its title, as the model has them.
struct WatchedFormula {
  static constexpr int kSlot = 24;
  bool live = false;
  std::string owner;
  std::vector<std::string> names;
};

// The line of the model titled `title`, 0 when it has left.
int LineTitled(const LayoutModel& model, const std::string& title) {
  for (size_t k = 0; k < model.lines.size(); ++k) {
    if (model.lines[k].title == title) return static_cast<int>(k + 1);
  }
  return 0;
}

// The numbers behind each "F" or "f" of a text that has digits behind it, in order.
std::vector<int> NumbersAfterF(std::string_view text) {
  std::vector<int> numbers;
  // Testing i + 1 against the size keeps an empty text from wrapping around, as size() - 1 would.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if ((text[i] != 'F' && text[i] != 'f') ||
        !std::isdigit(static_cast<unsigned char>(text[i + 1])))
      continue;
    int n = 0;
    while (i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
      // Steps onto each digit as it is read, so the outer loop goes on behind the number: "F12*f3"
      // gives 12 and 3, and an F without digits gives nothing.
      n = n * 10 + (text[++i] - '0');
    }
    numbers.push_back(n);
  }
  return numbers;
}

// Makes random changes to the real subject and to a plain model side by side, then compares the
// two. The seed is shown on a failure, so the same run can be repeated. A step that hits a
// continue skips the comparison, which the next full step makes up for.
TEST_F(FieldLayoutTest, RandomReshapingKeepsEveryFieldsCharacters) {
  const uint8_t kTypes[] = {kNone,      kFormula, kSubtotal, kAccumulator, kText,  5,
                            kMonthYear, kNumber,  kDollar,   kPhone,       kChoice};
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    state_ = TableState();
    Define({});
    // Records of exactly the layout's length, and records filled out to 254 with blanks.
    constexpr size_t kRecords = 6;
    // The layout is still empty, so an empty text is exactly its length.
    for (size_t r = 0; r < kRecords; ++r) AddRecord("");
    LayoutModel model(kRecords);
    WatchedFormula watched;
    int next_title = 1;
    // Draws from 1 to n with both ends included, so n must be at least 1.
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(1, n)(random); };

    for (int step = 0; step < 120; ++step) {
      const int op = pick(5);
      const int j = pick(kFieldsPerSubject);
      ModelField& f = model.lines[static_cast<size_t>(j - 1)];
      std::string what = "step " + std::to_string(step) + " op " + std::to_string(op) + " line " +
                         std::to_string(j);
      if (op == 1) {  // insert, then a type and a length as the editor gives them
        if (!InsertDefinition(state_, kSubject, j)) {
          ASSERT_NE(model.lines.back().type, kNone) << what;
          continue;
        }
        ASSERT_EQ(model.lines.back().type, kNone) << what;
        // The last line has type none, so no characters are lost, but it can still carry a title.
        // That title leaves too, and a watched formula on it with it.
        model.lines.pop_back();
        ModelField added;
        added.title = "T" + std::to_string(next_title++);
        added.values.assign(kRecords, "");
        model.lines.insert(model.lines.begin() + (j - 1), added);
        line(j).title.Assign(added.title);
      } else if (op == 2) {  // delete
        DeleteDefinition(state_, kSubject, j);
        model.lines.erase(model.lines.begin() + (j - 1));
        model.lines.emplace_back();
      } else if (op == 3) {  // move
        const int before = pick(kFieldsPerSubject + 1);
        MoveDefinition(state_, kSubject, j, before);
        // Before itself or before the next line means no change, so the model is left alone.
        if (before != j && before != j + 1) {
          // Copied first, because f refers into the vector and the erase would leave it on another
          // line.
          ModelField moved = f;
          model.lines.erase(model.lines.begin() + (j - 1));
          const int at = before > j ? before - 2 : before - 1;
          model.lines.insert(model.lines.begin() + at, moved);
        }
      } else if (op == 4) {  // resize
        if (!IsDataField(f.type)) continue;
        // Types with a fixed length get that one, others 0 to 39, so shrinking a field to nothing
        // is tried as well.
        const int length = FixedLengthOf(f.type) != 0 ? FixedLengthOf(f.type) : pick(40) - 1;
        // Worked out from the model alone: with an end of 250, a field going from 10 to 14 ends at
        // 254 and fits, while 15 does not.
        const bool fits = model.End() - f.length + length <= 254;
        const LayoutFit fit = ResizeField(state_, kSubject, j, length);
        ASSERT_EQ(fit.fits, fits) << what;
        if (fits) {
          // Numbers and dollars are right-aligned, so blanks are added and characters cut in
          // front; other data fields change at their end.
          const bool front = f.type == kNumber || f.type == kDollar;
          for (std::string& v : f.values) {
            if (length > f.length) {
              v = front ? std::string(static_cast<size_t>(length - f.length), ' ') + v
                        : v + std::string(static_cast<size_t>(length - f.length), ' ');
            } else {
              v = front ? v.substr(static_cast<size_t>(f.length - length))
                        : v.substr(0, static_cast<size_t>(length));
            }
          }
          f.length = length;
        }
      } else {  // change of type
        const uint8_t type = kTypes[pick(11) - 1];
        // An untitled line gets a title along with its first type, since the title is what the
        // model follows a line by.
        if (f.title.empty() && type != kNone) {
          f.title = "T" + std::to_string(next_title++);
          line(j).title.Assign(f.title);
          f.values.assign(kRecords, "");
        }
        ChangeFieldType(state_, kSubject, j, type);
        if (type != f.type) {
          // Characters survive only a change from one data type to another. In any other change
          // the length starts again at 0 and the values are empty.
          if (!IsDataField(type) || !IsDataField(f.type)) {
            f.length = 0;
            f.values.assign(kRecords, "");
          }
          f.type = type;
        }
        Renumber(subject());
      }
      // The records' texts are written by the model too, here and there, as the data window
      // would: a field's new characters at its place.
      for (size_t r = 0; r < kRecords; ++r) {
        for (int k = 1; k <= kFieldsPerSubject; ++k) {
          ModelField& m = model.lines[static_cast<size_t>(k - 1)];
          if (!IsDataField(m.type) || pick(6) != 1) continue;
          m.values[r] = RandomCharacters(random, m.length);
          std::string t = list()[r].text.str();
          // Must hold before the replace, which would throw or lengthen the text if the field
          // reached past the record's end and so hide a text that is too short.
          ASSERT_GE(t.size(), line(k).position + m.values[r].size() - 1) << what;
          t.replace(line(k).position - 1u, m.values[r].size(), m.values[r]);
          list()[r].text.Assign(t);
        }
        if (r % 2 == 1) {  // the odd records are kept filled out to 254 with blanks
          std::string t = list()[r].text.str();
          t.resize(254, ' ');
          list()[r].text.Assign(t);
        }
      }

      // After each step: the lines are the model's, and each record holds each field's
      // characters at its place; an exact record is as long as the layout.
      int end = 0;
      for (int k = 1; k <= kFieldsPerSubject; ++k) {
        const ModelField& m = model.lines[static_cast<size_t>(k - 1)];
        const FieldDefinition& d = line(k);
        ASSERT_EQ(d.type, m.type) << what << " line " << k;
        ASSERT_EQ(d.title.view(), m.title) << what << " line " << k;
        // Totals, formulas and blank lines are compared by type and title only; they hold no
        // characters and do not move the end.
        if (!IsDataField(m.type)) continue;
        ASSERT_EQ(d.length, m.length) << what << " line " << k;
        // The end so far is the sum of the data fields before this one, so a gap or an overlap
        // between two fields fails here.
        ASSERT_EQ(d.position, end + 1) << what << " line " << k;
        for (size_t r = 0; r < kRecords; ++r) {
          ASSERT_EQ(list()[r].FieldText(d.position, d.length), m.values[r])
              << what << " line " << k << " record " << r;
        }
        end += d.length;
      }
      for (size_t r = 0; r < kRecords; ++r) {
        const std::string t = list()[r].text.str();
        if (r % 2 == 0) {
          ASSERT_EQ(t.size(), static_cast<size_t>(end)) << what << " record " << r;
        } else {
          ASSERT_GE(t.size(), static_cast<size_t>(end)) << what << " record " << r;
          // Behind the layout only blanks may follow; a character found there was left over from a
          // field that moved, shrank or went.
          ASSERT_EQ(t.find_first_not_of(' ', static_cast<size_t>(end)), std::string::npos);
        }
      }

      // The watched formula stays on its line and names the lines it named, F0 for one that
      // left; when its own line leaves, its slot is freed and another formula is watched.
      FormulaSlot& slot = state_.definitions.formula_table.slot(WatchedFormula::kSlot);
      if (watched.live) {
        const int owner = LineTitled(model, watched.owner);
        // The owner's title is gone from the model, so the slot must have been freed in the same
        // step. Clearing live lets a new formula be chosen below.
        if (owner == 0) {
          ASSERT_TRUE(slot.free()) << what;
          watched.live = false;
        } else {
          ASSERT_EQ(slot.field, owner) << what;
          std::vector<int> lines;
          for (const std::string& name : watched.names) lines.push_back(LineTitled(model, name));
          // The text must name the lines where the titles stand now, in the order they were
          // written, with repeated names repeated.
          ASSERT_EQ(NumbersAfterF(slot.text.view()), lines) << what << " " << slot.text.str();
        }
      }
      std::vector<std::string> titled;
      for (const ModelField& m : model.lines) {
        if (!m.title.empty()) titled.push_back(m.title);
      }
      if (!watched.live && !titled.empty()) {
        watched.live = true;
        watched.owner = titled[static_cast<size_t>(pick(static_cast<int>(titled.size())) - 1)];
        watched.names.clear();
        std::string text = pick(2) == 1 ? "" : " ";
        // Joins one to four names, which may repeat, as in "F3*f12", with either case of F and
        // sometimes a blank in front.
        for (int n = pick(4); n > 0; --n) {
          const std::string& name =
              titled[static_cast<size_t>(pick(static_cast<int>(titled.size())) - 1)];
          watched.names.push_back(name);
          text += (pick(2) == 1 ? "F" : "f") + std::to_string(LineTitled(model, name)) +
                  (n > 1 ? "*" : "");
        }
        // Half the texts are filled to capacity with blanks, so when F9 grows to F10 the extra
        // character has to come out of those blanks and not out of the formula.
        if (pick(2) == 1) text.resize(FormulaSlot::kTextCapacity, ' ');
        slot.subject = kSubject;
        slot.field = static_cast<uint8_t>(LineTitled(model, watched.owner));
        slot.text.Assign(text);
      }
    }
  }
}

}  // namespace
}  // namespace thb
