#include "main/edit/field_editor.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "fields/pictures.h"
#include "screen/keys.h"

namespace thb {
namespace {

namespace ek = editor_key;
namespace fk = field_editor_key;

// The field's cells as one line, with what the user sees each time the editor waits for a key.
class LineIo final : public FieldEditorIo {
 public:
  struct Seen {
    std::string line;
    int cursor;
  };

  // Editor-form codes; those from 128 up are extended keys.
  explicit LineIo(const std::vector<uint8_t>& keys) {
    for (uint8_t code : keys) keys_.push_back({code, code < 128});
  }
  explicit LineIo(std::vector<EditorKey> keys) : keys_(keys.begin(), keys.end()) {}

  void WriteCells(int first_cell, std::string_view cells) override {
    for (size_t i = 0; i < cells.size(); ++i) {
      const size_t at = static_cast<size_t>(first_cell) + i;
      if (at >= line_.size()) line_.resize(at + 1, '~');
      line_[at] = cells[i];
    }
  }
  void PlaceCursor(int cell) override { cursor_ = cell; }
  EditorKey ReadKey() override {
    seen.push_back({line_, cursor_});
    if (keys_.empty()) {
      ADD_FAILURE() << "the editor read past the scripted keys";
      return {ek::kEnter, true};
    }
    const EditorKey key = keys_.front();
    keys_.pop_front();
    return key;
  }
  void Beep() override { ++beeps; }
  void Help() override { ++helps; }

  std::vector<Seen> seen;
  int beeps = 0;
  int helps = 0;

 private:
  std::deque<EditorKey> keys_;
  std::string line_;
  int cursor_ = -1;
};

// Keys as the user types them: each character of a text is its own key.
std::vector<uint8_t> Typed(std::string_view text) {
  return {text.begin(), text.end()};
}

std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Field {
  std::string_view picture;
  int limit;
  CodeSet accepted;
  bool numeric;
};

Field TextOf(int length) {
  return {"", length, TextCharacters(), false};
}
const Field kDate{kDatePicture, kDateLimit, DigitCharacters(), false};
const Field kPhone{kPhonePicture, kPhoneLimit, DigitCharacters(), false};
const Field kNumber{kNumberPicture, kNumberLimit, DigitCharacters(), true};
const Field kDollar{kDollarPicture, kDollarLimit, DollarCharacters(), true};

// Runs one edit of `text` in the field with the keys, on the standing exit set.
EditResult RunEdit(const Field& field, std::string_view text, LineIo& io) {
  const std::string picture = field.picture.empty()
                                  ? std::string(static_cast<size_t>(field.limit), kPictureCell)
                                  : std::string(field.picture);
  const CodeSet exits = StandingExitSet();
  const EditRequest request{text, picture, field.limit, field.accepted, exits};
  return field.numeric ? RunNumericEditor(io, request) : RunPictureEditor(io, request);
}

struct EditCase {
  std::string_view name;
  Field field;
  std::string_view text;
  std::vector<uint8_t> keys;  // ending with a key of the exit set
  std::string_view result;
  uint8_t exit_key;
  int beeps;
};

class EditorKeysTest : public testing::TestWithParam<EditCase> {};

TEST_P(EditorKeysTest, GivesTheText) {
  const EditCase& c = GetParam();
  LineIo io(c.keys);
  const EditResult result = RunEdit(c.field, c.text, io);
  EXPECT_EQ(result.text, c.result);
  EXPECT_EQ(result.exit_key, c.exit_key);
  EXPECT_EQ(io.beeps, c.beeps);
}

const std::vector<uint8_t> kEnterKey{ek::kEnter};

INSTANTIATE_TEST_SUITE_P(
    Picture, EditorKeysTest,
    testing::Values(
        // The first typed character replaces the value; an editing key first keeps it.
        EditCase{"TypingReplaces", TextOf(10), "ABC       ", Typed("X") + kEnterKey, "X",
                 ek::kEnter, 0},
        EditCase{"RightThenTypeInserts", TextOf(10), "ABC       ",
                 std::vector<uint8_t>{ek::kRight} + Typed("X") + kEnterKey, "AXBC      ",
                 ek::kEnter, 0},
        EditCase{"AnyOtherKeyFirstAlsoKeeps", TextOf(4), "ABC ",
                 std::vector<uint8_t>{ek::kF2} + Typed("X") + kEnterKey, "XABC", ek::kEnter, 0},
        // Inside a full text the last character falls off; at its end the next is refused.
        EditCase{"FullTextDropsItsLast", TextOf(4), "ABCD",
                 std::vector<uint8_t>{ek::kRight} + Typed("X") + kEnterKey, "AXBC", ek::kEnter, 0},
        EditCase{"FullTextRefusesAtItsEnd", TextOf(3), "", Typed("ABCD") + kEnterKey, "ABC",
                 ek::kEnter, 1},
        EditCase{"RefusesCharactersOutsideTheSet", kDate, "", Typed("1a2") + kEnterKey, "12",
                 ek::kEnter, 1},
        EditCase{
            "DateBackspaceThenType", kDate, "1231  ",
            std::vector<uint8_t>{ek::kRight, ek::kRight, ek::kBackspace} + Typed("5") + kEnterKey,
            "1531  ", ek::kEnter, 0},
        EditCase{"BackspaceAtTheStartDoesNothing", TextOf(3), "ABC",
                 std::vector<uint8_t>{ek::kHome, ek::kBackspace, ek::kEnter}, "ABC", ek::kEnter, 0},
        EditCase{"DelRemovesTheCharacterAfter", TextOf(4), "ABCD",
                 std::vector<uint8_t>{ek::kRight, ek::kDel, fk::kCtrlG, ek::kEnter}, "AD",
                 ek::kEnter, 0},
        EditCase{"DelAtTheEndDoesNothing", TextOf(4), "ABCD",
                 std::vector<uint8_t>{ek::kEnd, ek::kDel, ek::kEnter}, "ABCD", ek::kEnter, 0},
        EditCase{"CtrlYDeletesToTheEnd", TextOf(6), "ABCDEF",
                 std::vector<uint8_t>{ek::kCtrlD, ek::kCtrlD, fk::kCtrlY, ek::kEnter}, "AB",
                 ek::kEnter, 0},
        EditCase{"EndThenTypeAppends", TextOf(6), "ABC",
                 std::vector<uint8_t>{fk::kCtrlF} + Typed("D") + kEnterKey, "ABCD", ek::kEnter, 0},
        EditCase{"LeftThenTypeInserts", TextOf(6), "ABC",
                 std::vector<uint8_t>{ek::kEnd, ek::kLeft, fk::kCtrlS} + Typed("X") + kEnterKey,
                 "AXBC", ek::kEnter, 0},
        EditCase{"HomeThenType", TextOf(6), "ABC",
                 std::vector<uint8_t>{ek::kEnd, ek::kCtrlA} + Typed("X") + kEnterKey, "XABC",
                 ek::kEnter, 0},
        // Esc with typed content blanks the field and the edit goes on; Esc at the start ends.
        EditCase{"EscAfterTypingBlanks", TextOf(4), "ABCD",
                 Typed("XY") + std::vector<uint8_t>{ek::kEsc, ek::kEnter}, "    ", ek::kEnter, 0},
        EditCase{"EscAfterBlankingTypesAfresh", TextOf(4), "ABCD",
                 Typed("XY") + std::vector<uint8_t>{ek::kEsc} + Typed("Z") + kEnterKey, "Z",
                 ek::kEnter, 0},
        EditCase{"EscAtTheStartEnds",
                 TextOf(4),
                 "ABCD",
                 {ek::kRight, ek::kHome, ek::kEsc},
                 "ABCD",
                 ek::kEsc,
                 0},
        EditCase{"EscTwiceEnds", TextOf(4), "ABCD",
                 Typed("X") + std::vector<uint8_t>{ek::kEsc, ek::kEsc}, "    ", ek::kEsc, 0},
        EditCase{"TabEnds", TextOf(4), "AB", {ek::kTab}, "AB", ek::kTab, 0},
        EditCase{"ShiftTabEnds", TextOf(4), "AB", {ek::kShiftTab}, "AB", ek::kShiftTab, 0},
        EditCase{"UpEnds", TextOf(4), "AB", {ek::kUp}, "AB", ek::kUp, 0},
        EditCase{"DownEnds", TextOf(4), "AB", {ek::kDown}, "AB", ek::kDown, 0},
        EditCase{"CtrlXEnds", TextOf(4), "AB", {ek::kCtrlX}, "AB", ek::kCtrlX, 0},
        EditCase{"PhoneDigits", kPhone, "", Typed("2125551234") + kEnterKey, "2125551234",
                 ek::kEnter, 0}),
    [](const testing::TestParamInfo<EditCase>& param_info) {
      return std::string(param_info.param.name);
    });

INSTANTIATE_TEST_SUITE_P(
    Numeric, EditorKeysTest,
    testing::Values(
        EditCase{"TypingReplaces", kNumber, "    12345", Typed("7") + kEnterKey, "          7",
                 ek::kEnter, 0},
        EditCase{"DollarKeepsATypedPoint", kDollar, "", Typed("12.5") + kEnterKey, "      12.5",
                 ek::kEnter, 0},
        EditCase{"NineDigitsEndReplacesTheLast", kNumber, "123456789",
                 std::vector<uint8_t>{ek::kEnd} + Typed("01") + kEnterKey, "  123456780",
                 ek::kEnter, 1},
        EditCase{"TypedNineDigitsThenTheTenthReplaces", kNumber, "",
                 Typed("12345678901") + kEnterKey, "  123456780", ek::kEnter, 1},
        EditCase{"HomeThenDelDoesNothing", kNumber, "    12345",
                 std::vector<uint8_t>{ek::kHome, ek::kDel, ek::kEnter}, "      12345", ek::kEnter,
                 0},
        EditCase{"DelRemovesTheDigitUnderTheCursor", kNumber, "    12345",
                 std::vector<uint8_t>{ek::kLeft, ek::kDel, ek::kEnter}, "       1235", ek::kEnter,
                 0},
        EditCase{"BackspaceRemovesTheDigitBefore", kNumber, "    12345",
                 std::vector<uint8_t>{ek::kLeft, ek::kBackspace, ek::kEnter}, "       1245",
                 ek::kEnter, 0},
        EditCase{"BackspaceOnTheFirstDigitDoesNothing", kNumber, "    12345",
                 std::vector<uint8_t>{ek::kHome, ek::kRight, ek::kBackspace, ek::kEnter},
                 "      12345", ek::kEnter, 0},
        EditCase{"HomeThenTypeGoesInFront", kNumber, "      345",
                 std::vector<uint8_t>{ek::kHome} + Typed("9") + kEnterKey, "       9345",
                 ek::kEnter, 0},
        EditCase{"RightThenTypeGoesBehindTheDigit", kNumber, "    12345",
                 std::vector<uint8_t>{ek::kHome, ek::kRight, ek::kRight} + Typed("9") + kEnterKey,
                 "     129345", ek::kEnter, 0},
        EditCase{"CtrlYDeletesBehindTheCursor", kNumber, "    12345",
                 std::vector<uint8_t>{ek::kHome, ek::kRight, ek::kRight, fk::kCtrlY, ek::kEnter},
                 "         12", ek::kEnter, 0},
        EditCase{"RefusesLetters", kNumber, "", Typed("1x") + kEnterKey, "          1", ek::kEnter,
                 1},
        EditCase{"NumberRefusesAPoint", kNumber, "", Typed("1.") + kEnterKey, "          1",
                 ek::kEnter, 1},
        // Esc after any key empties the field and the edit goes on; Esc first ends.
        EditCase{"EscAfterAKeyEmpties", kNumber, "      123",
                 std::vector<uint8_t>{ek::kLeft, ek::kEsc, ek::kEnter}, "           ", ek::kEnter,
                 0},
        EditCase{"EscFirstEnds", kNumber, "      123", {ek::kEsc}, "        123", ek::kEsc, 0},
        EditCase{"EscAfterEmptyingEnds", kNumber, "      123",
                 Typed("4") + std::vector<uint8_t>{ek::kEsc, ek::kEsc}, "           ", ek::kEsc,
                 0}),
    [](const testing::TestParamInfo<EditCase>& param_info) {
      return std::string(param_info.param.name);
    });

// What the field shows and where the cursor stands each time the editor waits for a key.
std::vector<std::string> LinesSeen(const LineIo& io) {
  std::vector<std::string> lines;
  for (const LineIo::Seen& seen : io.seen) lines.push_back(seen.line);
  return lines;
}
std::vector<int> CursorsSeen(const LineIo& io) {
  std::vector<int> cursors;
  for (const LineIo::Seen& seen : io.seen) cursors.push_back(seen.cursor);
  return cursors;
}

TEST(NumericEditorTest, DigitsFlowInFromTheRight) {
  LineIo io(Typed("1234") + kEnterKey);
  RunEdit(kNumber, "         ", io);
  EXPECT_EQ(LinesSeen(io), (std::vector<std::string>{"        000", "        001", "        012",
                                                     "        123", "      1,234"}));
  EXPECT_EQ(CursorsSeen(io), (std::vector<int>{10, 10, 10, 10, 10}));
}

TEST(NumericEditorTest, DollarShowsCentsAsTheyAreTyped) {
  LineIo io(Typed("1250") + kEnterKey);
  const EditResult result = RunEdit(kDollar, "          ", io);
  EXPECT_EQ(LinesSeen(io), (std::vector<std::string>{"      0.00", "      0.01", "      0.12",
                                                     "      1.25", "     12.50"}));
  EXPECT_EQ(result.text, "      1250");
}

TEST(NumericEditorTest, EscAfterAKeyShowsTheEmptyField) {
  LineIo io({ek::kLeft, ek::kEsc, ek::kEnter});
  RunEdit(kDollar, "      1234", io);
  EXPECT_EQ(io.seen.back().line, "      0.00");
  EXPECT_EQ(io.seen.back().cursor, 9);
}

TEST(PictureEditorTest, PhoneDigitsSkipTheLiterals) {
  LineIo io(Typed("2125") + kEnterKey);
  RunEdit(kPhone, "5551234567", io);
  EXPECT_EQ(LinesSeen(io),
            (std::vector<std::string>{"(555) 123-4567", "(2            ", "(21           ",
                                      "(212)         ", "(212) 5       "}));
  // The first digit goes into the cell after "("; after three the cursor skips ") ".
  EXPECT_EQ(CursorsSeen(io), (std::vector<int>{1, 2, 3, 6, 7}));
}

TEST(PictureEditorTest, DateBackspaceLeavesTheCursorOnTheSlash) {
  LineIo io({ek::kRight, ek::kRight, ek::kBackspace, '5', ek::kEnter});
  RunEdit(kDate, "1231  ", io);
  EXPECT_EQ(CursorsSeen(io), (std::vector<int>{0, 1, 3, 2, 3}));
  EXPECT_EQ(io.seen[3].line, "13/1 /  ");
  EXPECT_EQ(io.seen.back().line, "15/31/  ");
}

TEST(PictureEditorTest, LeftStepsOverOneLiteral) {
  LineIo io({ek::kEnd, ek::kLeft, ek::kLeft, ek::kLeft, ek::kEnter});
  RunEdit(kDate, "1231", io);
  // End goes to the first unfilled cell; Left over "/" lands on the digit before it.
  EXPECT_EQ(CursorsSeen(io), (std::vector<int>{0, 6, 4, 3, 1}));
}

TEST(PictureEditorTest, EscAfterTypingShowsTheBlankedField) {
  LineIo io({'1', ek::kEsc, ek::kEnter});
  const EditResult result = RunEdit(kDate, "123188", io);
  EXPECT_EQ(io.seen.back().line, "  /  /  ");
  EXPECT_EQ(io.seen.back().cursor, 0);
  EXPECT_EQ(result.text, "      ");
}

TEST(PictureEditorTest, CursorNeverLeavesThePictureByMoreThanOneCell) {
  // Backspace over literals leaves the cursor behind its character; moving right from there
  // must still stop one cell past the picture.
  LineIo io({ek::kEnd, ek::kBackspace, ek::kBackspace, ek::kBackspace, ek::kBackspace,
             ek::kBackspace, ek::kBackspace, ek::kBackspace, ek::kBackspace, ek::kBackspace,
             ek::kBackspace, ek::kLeft, ek::kLeft, ek::kRight, ek::kEnter});
  const EditResult result = RunEdit(kPhone, "2125551234", io);
  for (int cursor : CursorsSeen(io)) {
    EXPECT_GE(cursor, 0);
    EXPECT_LE(cursor, static_cast<int>(kPhonePicture.size()));
  }
  EXPECT_EQ(result.text, "");
}

TEST(PictureEditorTest, HelpAndUnknownKeysKeepTheText) {
  LineIo io({ek::kF1, ek::kPgDn, ek::kEnter});
  const EditResult result = RunEdit(TextOf(3), "ABC", io);
  EXPECT_EQ(io.helps, 1);
  EXPECT_EQ(result.text, "ABC");
}

// Letters and symbols of the code page beyond ASCII: typed, they go into a text field, even where
// their code equals an editing key's or an exit key's; as extended keys the same codes keep their
// meaning; a character the code page lacks is refused with the beep.
TEST(PictureEditorTest, TakesTheCodePagesUpperHalfAsTyped) {
  constexpr auto Char = [](uint8_t code) { return EditorKey{code, true}; };
  constexpr auto Extended = [](uint8_t code) { return EditorKey{code, false}; };
  const EditorKey enter = Char(ek::kEnter);
  const EditorKey untypable = Extended(EditorCode(scan::kUntypable));
  struct Case {
    std::string_view name;
    Field field;
    std::vector<EditorKey> keys;
    std::string_view result;
    uint8_t exit_key;
    int beeps;
    int helps;
  };
  const Case cases[] = {
      // "Müller": u with diaeresis is 0x81.
      {"Müller",
       TextOf(8),
       {Char('M'), Char(0x81), Char('l'), Char('l'), Char('e'), Char('r'), enter},
       "M\x81ller",
       ek::kEnter,
       0,
       0},
      // "é" 130, "╗" 187 (F1's code), "╚" 200 (Up's), "ä" 132 (Ctrl-PgUp's), "■" 254.
      {"codes of keys",
       TextOf(8),
       {Char(0x82), Char(187), Char(200), Char(132), Char(254), enter},
       "\x82\xBB\xC8\x84\xFE",
       ek::kEnter,
       0,
       0},
      {"no-break space refused", TextOf(4), {Char('A'), Char(255), enter}, "A", ek::kEnter, 1, 0},
      {"extended F1 and Up",
       TextOf(4),
       {Char('A'), Extended(ek::kF1), Extended(ek::kUp)},
       "A",
       ek::kUp,
       0,
       1},
      {"character without a code",
       TextOf(4),
       {Char('A'), untypable, Char('B'), enter},
       "AB",
       ek::kEnter,
       1,
       0},
      {"letter in a date", kDate, {Char('1'), Char(0x82), enter}, "1", ek::kEnter, 1, 0},
      {"letter in a number",
       kNumber,
       {Char('1'), Char(0x82), untypable, enter},
       "          1",
       ek::kEnter,
       2,
       0},
  };
  for (const Case& c : cases) {
    LineIo io(c.keys);
    const EditResult result = RunEdit(c.field, "", io);
    EXPECT_EQ(result.text, c.result) << c.name;
    EXPECT_EQ(result.exit_key, c.exit_key) << c.name;
    EXPECT_EQ(io.beeps, c.beeps) << c.name;
    EXPECT_EQ(io.helps, c.helps) << c.name;
  }
}

TEST(EditorExitSetTest, KeysAreTestedUpperCased) {
  const CodeSet exits = CodeSetOf({'Q', editor_key::kEnter});
  const CodeSet accepted = TextCharacters();
  LineIo io({'a', 'q'});
  const EditRequest request{"", "###", 3, accepted, exits};
  const EditResult result = RunPictureEditor(io, request);
  EXPECT_EQ(result.text, "a");
  EXPECT_EQ(result.exit_key, 'Q');
}

TEST(EditorExitSetTest, EscOutsideTheExitSetDoesNotEnd) {
  const CodeSet exits = CodeSetOf({editor_key::kEnter});
  const CodeSet accepted = DigitCharacters();
  LineIo io({ek::kEsc, '5', ek::kEnter});
  const EditRequest request{"12", kNumberPicture, kNumberLimit, accepted, exits};
  const EditResult result = RunNumericEditor(io, request);
  // The Esc was an ordinary key: the next digit no longer replaces the value.
  EXPECT_EQ(result.text, "        125");
  EXPECT_EQ(result.exit_key, ek::kEnter);
}

}  // namespace
}  // namespace thb
