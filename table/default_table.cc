/*
 * Fills a complete table definition from literal lists. DefaultTable starts with a new table and
 * has one Put function per list turn subjects, windows and menus into their stored form, then adds
 * the printer codes and an empty formula table. The lists refer to each other by plain numbers: a
 * total names its fields by their line in the same subject, and a choice field names its menu by
 * the menu's place in the menu list. Inserting or reordering lines therefore means renumbering
 * whatever refers to them, since the numbers are copied as written.
 */
#include "table/default_table.h"

#include <array>
#include <string_view>
#include <vector>

#include "table/field_type.h"

namespace thb {

namespace {

// One line of a default subject's layout. For data fields `length` and `position` place the
// characters in the record; for accumulators `length` names the summed field, for subtotals
// also `second` the break field; for choice fields `second` is the menu.
struct DefaultField {
  // A stored title has room for 20 characters, which "Coverage by Company:" and "Who else has
  // access:" fill exactly.
  std::string_view title;
  FieldType type;
  uint8_t row;
  uint8_t column;
  uint8_t length;
  // Counted from 1; accumulators and subtotals take no characters of the record and have 0 here.
  uint8_t position;
  uint8_t second;
};

struct DefaultSubject {
  std::string_view title;
  // A field's place in this list, counted from 1, becomes its line number, the number by which
  // totals name it.
  std::vector<DefaultField> fields;
};

constexpr FieldType kText = FieldType::kText;
constexpr FieldType kDate = FieldType::kDate;
constexpr FieldType kMonthYear = FieldType::kMonthYear;
constexpr FieldType kNumber = FieldType::kNumber;
constexpr FieldType kDollar = FieldType::kDollar;
constexpr FieldType kPhone = FieldType::kPhone;
constexpr FieldType kChoice = FieldType::kChoice;
constexpr FieldType kSubtotal = FieldType::kSubtotal;
constexpr FieldType kAccumulator = FieldType::kAccumulator;

// Built on each call: the default table is made once or twice a run.
std::array<DefaultSubject, kDefaultSubjectCount> DefaultSubjects() {
  return {{
      {"Insurance Policies",
       {{"      Company:", kText, 2, 2, 30, 1, 0},
        {"     Policy #:", kText, 4, 2, 20, 31, 0},
        {"     Coverage:", kDollar, 6, 2, 10, 51, 0},
        {"      Premium:", kDollar, 8, 2, 6, 61, 0},
        {" Date Expires:", kDate, 10, 2, 6, 67, 0},
        {"      Comment:", kText, 12, 2, 30, 73, 0},
        {"Coverage by Company:", kSubtotal, 6, 41, 3, 0, 1},
        {"Premium by Company:", kSubtotal, 8, 41, 4, 0, 1},
        {"Total Coverage:", kAccumulator, 14, 2, 3, 0, 0},
        {"Total Premium:", kAccumulator, 14, 41, 4, 0, 0}}},
      {"Art, Jewelry & Collectibles",
       {{"Item:", kText, 2, 2, 20, 1, 0},
        {"Description:", kText, 4, 2, 40, 21, 0},
        {"Location:", kText, 6, 2, 15, 61, 0},
        {"Acquired:", kDate, 8, 2, 6, 76, 0},
        {"Acquired From:", kText, 10, 2, 20, 82, 0},
        {"Cost:", kDollar, 12, 2, 10, 102, 0},
        {"Value:", kDollar, 14, 2, 10, 112, 0},
        {"Total Cost:", kAccumulator, 12, 41, 6, 0, 0},
        {"Total Value:", kAccumulator, 14, 41, 7, 0, 0}}},
      {"Household Inventory",
       {{"Location:", kText, 2, 2, 15, 1, 0},
        {"Item:", kText, 4, 2, 20, 16, 0},
        {"Serial Number:", kText, 4, 41, 20, 36, 0},
        {"Description:", kText, 6, 2, 40, 56, 0},
        {"Acquired:", kDate, 8, 2, 6, 96, 0},
        {"Acquired From:", kText, 10, 2, 20, 102, 0},
        {"Cost:", kDollar, 12, 2, 10, 122, 0},
        {"Value:", kDollar, 14, 2, 10, 132, 0},
        {"Total Cost:", kAccumulator, 12, 41, 7, 0, 0},
        {"Total Value:", kAccumulator, 14, 41, 8, 0, 0},
        {"Cost by Room:", kSubtotal, 15, 2, 7, 0, 1},
        {"Value by Room:", kSubtotal, 15, 41, 8, 0, 1}}},
      {"Credit Card Inventory",
       {{"Card Number:", kText, 2, 2, 20, 1, 0},
        {"Company/Bank:", kText, 4, 2, 25, 21, 0},
        {"Expires:", kMonthYear, 6, 2, 4, 46, 0},
        {"Telephone Number:", kPhone, 8, 2, 10, 50, 0},
        {"Credit Limit:", kDollar, 10, 2, 6, 60, 0},
        {"Total Credit:", kAccumulator, 10, 41, 5, 0, 0}}},
      {"Safe Deposit Boxes",
       {{"Name of Bank:", kText, 2, 2, 20, 1, 0},
        {"Branch:", kText, 2, 41, 20, 21, 0},
        {"Address:", kText, 4, 2, 20, 41, 0},
        {"Telephone Number:", kPhone, 4, 41, 10, 61, 0},
        {"Number of Box:", kText, 6, 2, 10, 71, 0},
        {"Location of Keys:", kText, 8, 2, 20, 81, 0},
        {"In Name Of:", kText, 10, 2, 20, 101, 0},
        {"Who else has access:", kText, 12, 2, 20, 121, 0}}},
      {"Safe Deposit Box Inventory",
       {{"Name of Bank:", kText, 2, 2, 20, 1, 0},
        {"Number of Box:", kText, 4, 2, 10, 21, 0},
        {"Date Deposited:", kDate, 6, 2, 6, 31, 0},
        {"Item:", kText, 8, 2, 40, 37, 0},
        {"Number:", kNumber, 10, 2, 10, 77, 0},
        {"Date Removed:", kDate, 12, 2, 6, 87, 0},
        {"Comment:", kText, 14, 2, 40, 93, 0}}},
      {"Video Cassette Recordings",
       {{"Recording Title:", kText, 2, 2, 40, 1, 0},
        {"Description:", kText, 4, 2, 40, 41, 0},
        {"Rating:", kText, 6, 2, 4, 81, 0},
        {"Date Recorded:", kDate, 8, 2, 6, 85, 0},
        {"Tape Position:", kNumber, 10, 2, 4, 91, 0},
        {"Movie Length:", kNumber, 10, 41, 4, 95, 0}}},
      {"Book Inventory",
       {{"Book Title:", kText, 2, 2, 40, 1, 0},
        {"    Author:", kText, 4, 2, 20, 41, 0},
        {"   Subject:", kText, 6, 2, 30, 61, 0},
        {"Cost:", kDollar, 8, 2, 6, 91, 0},
        {"Value:", kDollar, 10, 2, 6, 97, 0},
        {"Total Cost:", kAccumulator, 8, 41, 4, 0, 0},
        {"Total Value:", kAccumulator, 10, 41, 5, 0, 0}}},
      {"Computer Inventory",
       {{"System:", kText, 2, 2, 20, 1, 0},
        {"Component:", kText, 4, 2, 40, 21, 0},
        {"Serial Number:", kText, 6, 2, 20, 61, 0},
        {"Model:", kText, 8, 2, 10, 81, 0},
        {"Cost:", kDollar, 10, 2, 6, 91, 0},
        {"Value:", kDollar, 12, 2, 6, 97, 0},
        {"Total Cost:", kAccumulator, 10, 41, 5, 0, 0},
        {"Total Value:", kAccumulator, 12, 41, 6, 0, 0},
        {"Cost by System:", kSubtotal, 14, 2, 5, 0, 1},
        {"Value by System:", kSubtotal, 14, 41, 6, 0, 1}}},
      {"Software Inventory",
       {{"Name:", kText, 2, 2, 40, 1, 0},
        {"Company:", kText, 4, 2, 20, 41, 0},
        {"Category:", kText, 6, 2, 30, 61, 0},
        {"Cost:", kDollar, 8, 2, 6, 91, 0},
        {"Value:", kDollar, 10, 2, 6, 97, 0},
        {"Total Cost:", kAccumulator, 8, 41, 4, 0, 0},
        {"Total Value:", kAccumulator, 10, 41, 5, 0, 0}}},
      {"Investment Portfolio",
       {{"Fund/Stock Name:", kText, 2, 2, 20, 1, 0},
        {"Account Number:", kText, 4, 2, 15, 21, 0},
        {"As Of Date:", kDate, 4, 41, 6, 36, 0},
        {"Company:", kText, 6, 2, 20, 42, 0},
        {"Investment Type:", kChoice, 8, 2, 1, 62, 1},
        {"Keogh/IRA:", kChoice, 8, 41, 1, 63, 2},
        {"Date Invested:", kDate, 10, 2, 6, 64, 0},
        {"Telephone Number:", kPhone, 10, 41, 10, 70, 0},
        {"Investment:", kDollar, 12, 2, 10, 80, 0},
        {"Value:", kDollar, 14, 2, 10, 90, 0},
        {"Total Investment:", kAccumulator, 12, 41, 9, 0, 0},
        {"Total Value:", kAccumulator, 14, 41, 10, 0, 0}}},
  }};
}

// A window of the default set-up: its number and its descriptor (members not named are 0).
struct DefaultWindow {
  // PutWindows stores each descriptor under this number, so the order of the list does not matter.
  int number;
  WindowDescriptor descriptor;
};

using WindowName = PascalString<WindowDescriptor::kNameCapacity>;

// The designated initializers must follow the order in which WindowDescriptor declares its
// members, or they do not compile. By top and height, the title window covers rows 1 to 3, the
// data window 4 to 22 and the status window 23 to 25, so changing one of these heights means
// moving its neighbours.
std::array<DefaultWindow, kWindowCount> DefaultWindows() {
  // As a text-mode attribute, 47 = 2 * 16 + 15: background colour 2, foreground colour 15.
  constexpr uint8_t kMessage = 47;  // the message box of every window: bright white on green
  // One window a line or two, as a table: clang-format would put each member on its own line.
  // clang-format off
  return {{
      {kTitleWindow, {.top = 1, .left = 1, .height = 3, .width = 80, .border = 7, .attr = 112,
          .border_attr = 7, .message_attr = kMessage, .name = WindowName("Title")}},
      {kMainMenuWindow, {.top = 4, .left = 23, .height = 11, .width = 32, .border = 7, .attr = 112,
          .highlight = 14, .border_attr = 112, .message_attr = kMessage, .title_attr = 112,
          .name = WindowName("Main Menu")}},
      {kDataWindow, {.top = 4, .left = 1, .height = 19, .width = 80, .border = 2, .attr = 7,
          .highlight = 112, .border_attr = 7, .extra1 = 14, .extra2 = 79, .message_attr = kMessage,
          .title_attr = 16, .name = WindowName("Data Window")}},
      {kDiskWarningWindow, {.top = 4, .left = 10, .height = 3, .width = 44, .border = 4,
          .attr = 71, .border_attr = 71, .message_attr = kMessage, .title_attr = 71,
          .name = WindowName("Disk Warning")}},
      {kBackgroundWindow, {.top = 4, .left = 1, .height = 19, .width = 80, .attr = 16,
          .border_attr = 16, .message_attr = kMessage, .title_attr = 17,
          .name = WindowName("Back Ground")}},
      {kChoiceWindow, {.top = 7, .left = 60, .height = 15, .width = 19, .border = 4, .attr = 32,
          .highlight = 2, .border_attr = 32, .message_attr = kMessage, .title_attr = 32,
          .name = WindowName("Choice")}},
      {kOutputWindow, {.top = 7, .left = 60, .height = 6, .width = 17, .border = 5, .attr = 48,
          .highlight = 3, .border_attr = 48, .extra1 = 48, .extra2 = 3, .message_attr = kMessage,
          .title_attr = 62, .name = WindowName("[ Output ]")}},
      {kDataDefaultsWindow, {.top = 1, .left = 1, .height = 23, .width = 80, .border = 2,
          .attr = 14, .highlight = 64, .border_attr = 14, .extra2 = 32, .message_attr = kMessage,
          .title_attr = 14, .name = WindowName("[ Menu Defaults ]")}},
      {kSubjectPickWindow, {.top = 4, .left = 10, .height = 9, .width = 32, .border = 2,
          .attr = 7, .highlight = 74, .border_attr = 7, .message_attr = kMessage, .title_attr = 4,
          .name = WindowName("[ Delete Subjects ]")}},
      {kSystemDefaultsWindow, {.top = 4, .left = 16, .height = 9, .width = 32, .border = 2,
          .attr = 7, .highlight = 74, .border_attr = 7, .message_attr = kMessage, .title_attr = 4,
          .name = WindowName("[ Subjects ]")}},
      {kHelpWindow, {.top = 10, .left = 20, .height = 12, .width = 43, .border = 3, .attr = 32,
          .highlight = 2, .border_attr = 32, .message_attr = kMessage, .title_attr = 32,
          .name = WindowName("[ Help ]")}},
      {kDummyWindow, {.top = 4, .left = 41, .height = 18, .width = 40, .message_attr = kMessage,
          .name = WindowName("Dummy")}},
      {kStatusWindow, {.top = 23, .left = 1, .height = 3, .width = 80, .attr = 112,
          .border_attr = 112, .extra2 = 116, .message_attr = kMessage,
          .name = WindowName("Status Area")}},
  }};
  // clang-format on
}

struct DefaultMenu {
  std::string_view name;
  std::vector<std::string_view> entries;  // in order: codes "A", "B", ...
};

// The order here numbers the menus from 1, and the choice fields of Investment Portfolio rely on
// it: Investment Type has menu 1, Fund, and Keogh/IRA has menu 2. The single blank that opens
// these two menus is an entry like the others and takes code "A", so Bond Fund is "B"; removing it
// would shift the letters behind it.
std::array<DefaultMenu, 3> DefaultMenus() {
  return {{
      {"Fund", {" ", "Bond Fund", "Cert of Deposit", "Mutual Fund", "Money Market", "Stock"}},
      {"Keogh/IRA", {" ", "Keogh Fund", "IRA Fund"}},
      {"Frequency",
       {"None", "Daily", "Weekly", "Monthly", "Quarterly", "Semi-annual", "Annual", "Other"}},
  }};
}

FieldDefinition FieldOf(const DefaultField& line, int sequence) {
  // Starting from a blank field keeps the print flag a blank character and the print line and
  // column 0, as the default lists say nothing about the printed form.
  FieldDefinition field = FieldDefinition::Blank();
  field.type = static_cast<uint8_t>(line.type);
  field.screen_row = line.row;
  field.screen_column = line.column;
  field.length = line.length;
  field.position = line.position;
  field.second = line.second;
  field.sequence = static_cast<uint8_t>(sequence);
  field.title.Assign(line.title);
  return field;
}

// Works in two passes: the first resets every subject and marks it free, the second fills subjects
// from the front and marks those in use. Subjects behind the default ones thus stay free, whatever
// the table held before.
void PutSubjects(TableDefinitions& table) {
  for (SubjectDefinition& subject : table.subjects) {
    subject = SubjectDefinition();
    // Must follow the reset above, which replaces the whole subject, its flag included.
    subject.free_flag = SubjectDefinition::kFree;
  }
  int index = 0;
  for (const DefaultSubject& source : DefaultSubjects()) {
    // Subjects are counted from 0 here, while field lines, choice menus and entry slots are
    // counted from 1.
    SubjectDefinition& subject = table.subject(index++);
    subject.title.Assign(source.title);
    subject.free_flag = SubjectDefinition::kInUse;
    int line = 1;
    for (const DefaultField& field : source.fields) {
      // The same number picks the slot and becomes the stored sequence, which keeps to the rule
      // that a field in use carries its own line number.
      subject.field(line) = FieldOf(field, line);
      ++line;
    }
  }
}

void PutWindows(TableDefinitions& table) {
  for (const DefaultWindow& source : DefaultWindows()) {
    // The whole descriptor is replaced, so members left out of the list do not keep an earlier
    // value.
    table.window_setup.window(source.number) = source.descriptor;
  }
}

// Entries of all menus share one run of slots, so the slot number runs on from menu to menu while
// the code letter starts again: Fund takes slots 1 to 6, Keogh/IRA 7 to 9 and Frequency 10 to 17.
// "Keogh Fund", for example, lands in slot 8 with menu 2 and code "B".
void PutChoices(TableDefinitions& table) {
  // A new table has menu 0 in every slot, so the slots behind the last default entry, 18 to 100,
  // are free.
  table.choice_table = ChoiceTable();
  int slot = 1;
  int menu = 1;
  for (const DefaultMenu& source : DefaultMenus()) {
    table.choice_table.name(menu).Assign(source.name);
    // Declared inside the loop so that each menu's first entry gets "A" again.
    char code = 'A';
    for (std::string_view text : source.entries) {
      ChoiceEntry& entry = table.choice_table.entry(slot++);
      entry.menu = static_cast<uint8_t>(menu);
      // The view needs its explicit length 1, because a lone char has no terminating zero.
      entry.code.Assign(std::string_view(&code, 1));
      entry.text.Assign(text);
      ++code;
    }
    ++menu;
  }
}

}  // namespace

// The steps can run in any order: each one sets its own part of the table and reads none of the
// others.
TableDefinitions DefaultTable() {
  TableDefinitions table;
  PutSubjects(table);
  PutWindows(table);
  PutChoices(table);
  table.printer_codes = PrinterCodes::BuiltIn();
  // None of the default fields is a formula, so none of them refers to a slot of this table.
  table.formula_table = FormulaTable();
  return table;
}

}  // namespace thb
