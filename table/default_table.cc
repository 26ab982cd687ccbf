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
  std::string_view title;
  FieldType type;
  uint8_t row;
  uint8_t column;
  uint8_t length;
  uint8_t position;
  uint8_t second;
};

struct DefaultSubject {
  std::string_view title;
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

// A window of the default set-up: title, place and size, then bytes 4 to 14 as stored.
struct DefaultWindow {
  std::string_view name;
  uint8_t top, left, height, width;
  std::array<uint8_t, 11> bytes4to14;
};

constexpr std::array<DefaultWindow, kWindowCount> kDefaultWindows = {{
    {"Title", 1, 1, 3, 80, {7, 112, 0, 7, 0, 0, 0, 0, 47, 0, 0}},
    {"Main Menu", 4, 23, 11, 32, {7, 112, 14, 112, 0, 0, 0, 0, 47, 112, 0}},
    {"Data Window", 4, 1, 19, 80, {2, 7, 112, 7, 14, 79, 0, 0, 47, 16, 0}},
    {"Disk Warning", 4, 10, 3, 44, {4, 71, 0, 71, 0, 0, 0, 0, 47, 71, 0}},
    {"Back Ground", 4, 1, 19, 80, {0, 16, 0, 16, 0, 0, 0, 0, 47, 17, 0}},
    {"Choice", 7, 60, 15, 19, {4, 32, 2, 32, 0, 0, 0, 0, 47, 32, 0}},
    {"[ Output ]", 7, 60, 6, 17, {5, 48, 3, 48, 48, 3, 0, 0, 47, 62, 0}},
    {"[ Menu Defaults ]", 1, 1, 23, 80, {2, 14, 64, 14, 0, 32, 0, 0, 47, 14, 0}},
    {"[ Delete Subjects ]", 4, 10, 9, 32, {2, 7, 74, 7, 0, 0, 0, 0, 47, 4, 0}},
    {"[ Subjects ]", 4, 16, 9, 32, {2, 7, 74, 7, 0, 0, 0, 0, 47, 4, 0}},
    {"[ Help ]", 10, 20, 12, 43, {3, 32, 2, 32, 0, 0, 0, 0, 47, 32, 0}},
    {"Dummy", 4, 41, 18, 40, {0, 0, 0, 0, 0, 0, 0, 0, 47, 0, 0}},
    {"Status Area", 23, 1, 3, 80, {0, 112, 0, 112, 0, 116, 0, 0, 47, 0, 0}},
}};

struct DefaultMenu {
  std::string_view name;
  std::vector<std::string_view> entries;  // in order: codes "A", "B", ...
};

std::array<DefaultMenu, 3> DefaultMenus() {
  return {{
      {"Fund", {" ", "Bond Fund", "Cert of Deposit", "Mutual Fund", "Money Market", "Stock"}},
      {"Keogh/IRA", {" ", "Keogh Fund", "IRA Fund"}},
      {"Frequency",
       {"None", "Daily", "Weekly", "Monthly", "Quarterly", "Semi-annual", "Annual", "Other"}},
  }};
}

FieldDefinition FieldOf(const DefaultField& line, int sequence) {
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

void PutSubjects(TableDefinitions& table) {
  for (SubjectDefinition& subject : table.subjects) {
    subject = SubjectDefinition();
    subject.free_flag = SubjectDefinition::kFree;
  }
  int index = 0;
  for (const DefaultSubject& source : DefaultSubjects()) {
    SubjectDefinition& subject = table.subject(index++);
    subject.title.Assign(source.title);
    subject.free_flag = SubjectDefinition::kInUse;
    int line = 1;
    for (const DefaultField& field : source.fields) {
      subject.field(line) = FieldOf(field, line);
      ++line;
    }
  }
}

void PutWindows(TableDefinitions& table) {
  for (int n = 1; n <= kWindowCount; ++n) {
    const DefaultWindow& source = kDefaultWindows[static_cast<size_t>(n - 1)];
    // Bytes 4 to 14 are given as stored, so they go in through the encoder's own offsets.
    std::array<uint8_t, WindowDescriptor::kSize> bytes{};
    bytes[WindowDescriptor::kTopOffset] = source.top;
    bytes[WindowDescriptor::kLeftOffset] = source.left;
    bytes[WindowDescriptor::kHeightOffset] = source.height;
    bytes[WindowDescriptor::kWidthOffset] = source.width;
    for (size_t i = 0; i < source.bytes4to14.size(); ++i) {
      bytes[WindowDescriptor::kBorderOffset + i] = source.bytes4to14[i];
    }
    WindowDescriptor window = WindowDescriptor::DecodeFrom(bytes.data());
    window.name.Assign(source.name);
    table.window_setup.window(n) = window;
  }
}

void PutChoices(TableDefinitions& table) {
  table.choice_table = ChoiceTable();
  int slot = 1;
  int menu = 1;
  for (const DefaultMenu& source : DefaultMenus()) {
    table.choice_table.name(menu).Assign(source.name);
    char code = 'A';
    for (std::string_view text : source.entries) {
      ChoiceEntry& entry = table.choice_table.entry(slot++);
      entry.menu = static_cast<uint8_t>(menu);
      entry.code.Assign(std::string_view(&code, 1));
      entry.text.Assign(text);
      ++code;
    }
    ++menu;
  }
}

}  // namespace

TableDefinitions DefaultTable() {
  TableDefinitions table;
  PutSubjects(table);
  PutWindows(table);
  PutChoices(table);
  table.printer_codes = PrinterCodes::BuiltIn();
  table.formula_table = FormulaTable();
  return table;
}

}  // namespace thb
