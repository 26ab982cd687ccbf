// The window of the data-definition editor: window 8 of the window set-up with the subject's
// title, the two header rows, the rules between the ten columns (joined to the frame and to each
// other with the junction characters of the window's border style) and one row per field
// definition, line i on window row i + 3. What a line shows is a pure function of the
// definitions; drawing it goes through the window layer into the current window.
#pragma once

#include <string>
#include <string_view>

namespace thb {

struct Thb;
struct SubjectDefinition;
struct ChoiceTable;

// The ten columns of a line, in the order Tab walks them.
enum DefinitionColumn : int {
  kSequenceColumn = 1,
  kTitleColumn = 2,
  kTypeColumn = 3,
  kLengthColumn = 4,
  kPositionColumn = 5,
  kScreenRowColumn = 6,
  kScreenColumnColumn = 7,
  kPrintFlagColumn = 8,
  kPrintLineColumn = 9,
  kPrintColumnColumn = 10,
};
inline constexpr int kDefinitionColumnCount = 10;

// Where a column's cells begin on the line's row (interior column) and how many there are.
struct ColumnPlace {
  int start = 1;
  int width = 1;
};
ColumnPlace PlaceOfColumn(int column);

// The window row of line i.
inline constexpr int kRowsAboveLines = 3;
inline constexpr int WindowRowOfLine(int line) {
  return line + kRowsAboveLines;
}

// The lines that fit in window 8 as the window set-up places it: its height less 5, and never
// more than the 18 lines there are nor fewer than 1.
int LinesThatFit(const Thb& thb);

// What column `column` of line `line` shows, exactly as wide as the column: numbers right-aligned
// (one too large for its cells shows stars), the title blank-padded, the type by name ("C-" and
// the menu for a choice field with a menu; "F" and the break field behind a subtotal's name).
// A line of type none shows blanks in every column.
std::string ColumnText(const SubjectDefinition& subject, const ChoiceTable& choices, int line,
                       int column);

// The text a numeric entry `width` wide starts from: the number right-aligned, with all its
// digits where it has more than the entry. And the number typed into one: its digits, 0 when it
// has none, and no more than 256 however many were typed (the callers refuse what no byte holds).
std::string EntryText(int value, int width);
int TypedNumber(std::string_view typed);
inline constexpr int kTypedNumberLimit = 256;

// Draws the frame's titles, the header rows and the rules into the current window (window 8).
void DrawDefinitionFrame(Thb& thb, int subject);

// Writes line `line` of the subject on its row, and every line that fits.
void DrawDefinitionLine(Thb& thb, int subject, int line);
void RedrawDefinitionLines(Thb& thb, int subject);

}  // namespace thb
