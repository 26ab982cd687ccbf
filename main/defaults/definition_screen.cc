#include "main/defaults/definition_screen.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "fields/type_name.h"
#include "main/base/thb_state.h"
#include "main/base/thb_windows.h"
#include "screen/frame_styles.h"
#include "table/choice_table.h"
#include "table/field_type.h"
#include "table/subject_definition.h"

namespace thb {
namespace {

// Start and width, in DefinitionColumn order because PlaceOfColumn indexes by column - 1. A
// column's cells must stop short of the next rule: the title fills 5..24 and the rule stands at
// 25.
constexpr std::array<ColumnPlace, kDefinitionColumnCount> kColumnPlaces = {{
    {1, 2},    // Sq
    {5, 20},   // Title
    {27, 15},  // type
    {44, 2},   // len
    {48, 3},   // pos
    {54, 2},   // screen row
    {59, 2},   // screen col
    {65, 1},   // h/t
    {69, 3},   // print line
    {75, 3},   // print col
}};

struct HeaderText {
  int row;
  int column;
  std::string_view text;
};

constexpr HeaderText kHeaders[] = {
    {1, 45, "record"},    {1, 54, " screen"}, {1, 67, "- print -"}, {2, 1, "Sq"},   {2, 5, "Title"},
    {2, 27, "     type"}, {2, 43, "len"},     {2, 48, "pos"},       {2, 54, "row"}, {2, 58, "col"},
    {2, 64, "h/t"},       {2, 68, "line"},    {2, 75, "col"},
};

// The rules between the columns: those between the groups run down from the top frame line,
// those inside a group from below the group titles.
constexpr int kGroupRules[] = {3, 25, 42, 52, 63};
constexpr int kInnerRules[] = {46, 57, 67, 73};
constexpr int kHeaderRows = 2;
constexpr int kRuleRow = 3;
constexpr int kRowsBesideLines = 5;  // two frame lines, two header rows, the rule

constexpr std::string_view kDefinitionsTitle = "[ Data Definitions ]";
constexpr std::string_view kActive = " Active ";
constexpr int kActiveColumn = 9;  // columns right of the window's left edge

// A subtotal's break field stands behind its type name: "F" and the number, two wide.
constexpr size_t kBreakMarkOffset = 11;
// With the two characters of the prefix this makes 15, the width of the type column.
constexpr size_t kChoiceMenuNameWidth = 13;
constexpr std::string_view kChoicePrefix = "C-";

// A number in its column's cells; one too large for them shows stars.
std::string RightAligned(int value, int width) {
  // EntryText keeps surplus digits, so a text longer than the width means the value did not fit: 7
  // in three cells gives two blanks and "7", 100 in two cells gives "**".
  std::string text = EntryText(value, width);
  if (text.size() > static_cast<size_t>(width)) return std::string(static_cast<size_t>(width), '*');
  return text;
}

std::string Padded(std::string_view text, size_t width) {
  std::string padded(text.substr(0, width));
  padded.resize(width, ' ');
  return padded;
}

std::string TypeText(const FieldDefinition& field, const ChoiceTable& choices) {
  const FieldType type = FieldTypeOf(field.type);
  // The meaning of `second` depends on the type: a menu number here, a break field for a subtotal.
  // A choice field whose menu is not in use falls through to the plain type name.
  if (type == FieldType::kChoice && choices.MenuInUse(field.second)) {
    return std::string(kChoicePrefix) +
           Padded(choices.name(field.second).view(), kChoiceMenuNameWidth);
  }
  std::string text(TypeName(field.type));
  if (type == FieldType::kSubtotal) {
    // Three characters replace three, so the width stays the same; a break field of 100 or more
    // becomes "F**". The type name must have at least 11 characters, or replace throws.
    text.replace(kBreakMarkOffset, 3, "F" + RightAligned(field.second, 2));
  }
  return text;
}

}  // namespace

std::string EntryText(int value, int width) {
  std::string digits = std::to_string(value);
  // This test also keeps the unsigned subtraction below from wrapping when the number is wider
  // than the entry.
  if (digits.size() >= static_cast<size_t>(width)) return digits;
  return std::string(static_cast<size_t>(width) - digits.size(), ' ') + digits;
}

int TypedNumber(std::string_view typed) {
  int number = 0;
  for (char c : typed) {
    // Capping at each digit keeps the int from overflowing on long input: "999" goes 9, 99, 256
    // and stays there. Other characters are skipped, so "1 2" reads as 12.
    if (c >= '0' && c <= '9') number = std::min(number * 10 + (c - '0'), kTypedNumberLimit);
  }
  return number;
}

ColumnPlace PlaceOfColumn(int column) {
  // Column numbers outside 1..10 take the nearest column's place instead of indexing past the
  // table.
  return kColumnPlaces[static_cast<size_t>(std::clamp(column, 1, kDefinitionColumnCount) - 1)];
}

int LinesThatFit(const Thb& thb) {
  const int height = thb.table.definitions.window_setup.window(kDataDefaultsWindow).height;
  // A height of 20 gives 15 lines; a height of 25 would give 20 and is held to 18.
  return std::clamp(height - kRowsBesideLines, 1, kFieldsPerSubject);
}

std::string ColumnText(const SubjectDefinition& subject, const ChoiceTable& choices, int line,
                       int column) {
  const FieldDefinition& field = subject.field(line);
  const ColumnPlace place = PlaceOfColumn(column);
  // Tested before the switch so that numbers left in an unused definition do not show.
  if (FieldTypeOf(field.type) == FieldType::kNone)
    return std::string(static_cast<size_t>(place.width), ' ');
  switch (column) {
    case kSequenceColumn:
      return RightAligned(field.sequence, place.width);
    case kTitleColumn:
      return Padded(field.title.view(), static_cast<size_t>(place.width));
    case kTypeColumn:
      return TypeText(field, choices);
    case kLengthColumn:
      return RightAligned(field.length, place.width);
    case kPositionColumn:
      return RightAligned(field.position, place.width);
    case kScreenRowColumn:
      return RightAligned(field.screen_row, place.width);
    case kScreenColumnColumn:
      return RightAligned(field.screen_column, place.width);
    case kPrintFlagColumn:
      // The flag is stored as a character code and shown as that character, not as a number.
      return std::string(1, static_cast<char>(field.print_flag));
    case kPrintLineColumn:
      return RightAligned(field.print_line, place.width);
    default:
      return RightAligned(field.print_column, place.width);
  }
}

void DrawDefinitionFrame(Thb& thb, int subject) {
  const WindowDescriptor& d = thb.descriptor(kDataDefaultsWindow);
  Windows& windows = thb.windows;
  for (const HeaderText& header : kHeaders)
    windows.WriteInWindow(header.row, header.column, header.text);
  // The geometry comes from the open window's record, the colours from the descriptor `d`.
  const WindowRecord& w = windows.current();

  windows.DrawSeparator(kRuleRow);
  // Interior rows count from 1, so row 0 is the top frame line.
  const int bottom = w.inner_height + 1;  // the bottom frame line, as an interior row
  for (int column : kGroupRules) {
    windows.WriteFrameChar(0, column, kTopTee);
    windows.DrawVerticalLine(1, column, w.inner_height);
  }
  // These start on row 2, the second header row, and so are one row shorter than the group rules.
  // They do not reach the frame's top line and get no tee there.
  for (int column : kInnerRules) windows.DrawVerticalLine(kHeaderRows, column, w.inner_height - 1);
  // Junctions go in after the separator and the vertical lines, which would otherwise overwrite
  // them where they cross.
  for (const auto& rules : {std::span<const int>(kGroupRules), std::span<const int>(kInnerRules)}) {
    for (int column : rules) {
      windows.WriteFrameChar(kRuleRow, column, kCross);
      windows.WriteFrameChar(bottom, column, kBottomTee);
    }
  }
  // The two header rows are one band, the rules through them included.
  thb.video.AttrRect(w.inner_top, w.inner_left, kHeaderRows, w.inner_width, d.extra2);
  // The titles go over the rules where they meet the frame.
  WriteTitleFrom(thb, kDataDefaultsWindow, Windows::kTitleTop,
                 thb.table.definitions.subject(subject).title.view());
  WriteTitleFrom(thb, kDataDefaultsWindow, Windows::kTitleBottom, kDefinitionsTitle);
  // Written in screen coordinates taken from the descriptor, and after the top title, so it wins
  // any cell the two share.
  thb.video.WriteAt(d.top, d.left + kActiveColumn, d.title_attr, kActive);
}

void DrawDefinitionLine(Thb& thb, int subject, int line) {
  const SubjectDefinition& definition = thb.table.definitions.subject(subject);
  const ChoiceTable& choices = thb.table.definitions.choice_table;
  // Each text fills its column, so new values cover the old ones without clearing the row, and the
  // rules between the columns stay as they are.
  for (int column = 1; column <= kDefinitionColumnCount; ++column) {
    thb.windows.WriteInWindow(WindowRowOfLine(line), PlaceOfColumn(column).start,
                              ColumnText(definition, choices, line, column));
  }
}

void RedrawDefinitionLines(Thb& thb, int subject) {
  // Lines of type none are drawn too, as blanks, which wipes what a removed definition had shown
  // there.
  for (int line = 1; line <= LinesThatFit(thb); ++line) DrawDefinitionLine(thb, subject, line);
}

}  // namespace thb
