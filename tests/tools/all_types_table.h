// A table for the export and import tests and the importer's fuzz target: the default table
// and, behind its eleven subjects, subject 11 with a field of every type (a title repeated, a
// formula reading two amounts, totals before and after it), and random records of it as thb
// stores them: 254 characters, each field in the form the data window's editors leave it.
#pragma once

#include <random>
#include <string>

#include "table/default_table.h"
#include "table/field_type.h"
#include "table/table_state.h"

namespace thb::testing {

inline constexpr int kAllTypesSubject = 11;
inline constexpr int kFundMenu = 1;  // the default "Fund" menu: A " ", B "Bond Fund", ...

struct FieldSpec {
  FieldType type;
  const char* title;
  uint8_t length;  // data fields: characters; formula: slot; totals: the summed field
  uint8_t second = 0;
};

// Fields 1..12 of the subject.
inline constexpr FieldSpec kAllTypesFields[] = {
    {FieldType::kText, "  Item:", 20},
    {FieldType::kDate, "Acquired:", 6},
    {FieldType::kMonthYear, "Expires:", 4},
    {FieldType::kNumber, "Count:", 6},
    {FieldType::kDollar, "Cost:", 10},
    {FieldType::kPhone, "Phone:", 10},
    {FieldType::kChoice, "Type:", 1, kFundMenu},
    {FieldType::kAccumulator, "Total Cost:", 5},
    {FieldType::kFormula, "Worth:", 1},  // F4*F5+F8/1000: reads the total before it
    {FieldType::kText, "Cost", 3},       // a title the fifth field has too
    {FieldType::kSubtotal, "Cost by Item:", 5, 1},
    {FieldType::kDollar, "Insured:", 8},
};
inline constexpr int kAllTypesFieldCount = 12;
inline constexpr const char* kWorthFormula = "F4*F5+F8/1000";

inline TableDefinitions AllTypesTable() {
  TableDefinitions table = DefaultTable();
  SubjectDefinition& subject = table.subject(kAllTypesSubject);
  subject = SubjectDefinition();
  subject.title.Assign("Everything & More");
  subject.free_flag = SubjectDefinition::kInUse;
  uint8_t position = 1;
  for (int j = 1; j <= kAllTypesFieldCount; ++j) {
    const FieldSpec& wanted = kAllTypesFields[j - 1];
    FieldDefinition& field = subject.field(j);
    field.type = static_cast<uint8_t>(wanted.type);
    field.screen_row = static_cast<uint8_t>(j);
    field.screen_column = 2;
    field.length = wanted.length;
    field.second = wanted.second;
    field.sequence = static_cast<uint8_t>(j);
    field.title.Assign(wanted.title);
    if (IsDataField(field.type)) {
      field.position = position;
      position = static_cast<uint8_t>(position + wanted.length);
    }
  }
  table.formula_table.count = 1;
  FormulaSlot& slot = table.formula_table.slot(1);
  slot.subject = kAllTypesSubject;
  slot.field = 9;
  slot.text.Assign(kWorthFormula);
  return table;
}

// Digits as the numeric editor leaves them: no leading zero but a lone 0, or nothing.
inline std::string RandomAmountDigits(std::mt19937& random, size_t most) {
  const size_t count = std::uniform_int_distribution<size_t>(0, most)(random);
  std::string digits;
  for (size_t i = 0; i < count; ++i) {
    const char low = i == 0 && count > 1 ? '1' : '0';
    digits += static_cast<char>(std::uniform_int_distribution<int>(low, '9')(random));
  }
  return digits;
}

// A date's digits typed from the left, as far as `filled` goes; complete parts make a date.
inline std::string RandomDateDigits(std::mt19937& random, bool with_day) {
  const int month = std::uniform_int_distribution<int>(1, 12)(random);
  const int year = std::uniform_int_distribution<int>(0, 99)(random);
  constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int days = kDays[month - 1];
  if (month == 2 && year % 4 != 0) days = 28;
  const int day = std::uniform_int_distribution<int>(1, days)(random);
  char full[8];
  if (with_day) {
    std::snprintf(full, sizeof full, "%02d%02d%02d", month, day, year);
  } else {
    std::snprintf(full, sizeof full, "%02d%02d", month, year);
  }
  const size_t most = with_day ? 6 : 4;
  // Mostly complete, sometimes part-typed or empty.
  const size_t filled = std::uniform_int_distribution<size_t>(0, 3)(random) == 0
                            ? std::uniform_int_distribution<size_t>(0, most)(random)
                            : most;
  return std::string(full, filled);
}

// A text field's characters: what can be typed (32..126, and the code page's letters and
// signs 128..254), blanks in front and inside included.
inline std::string RandomText(std::mt19937& random, size_t most) {
  const size_t count = std::uniform_int_distribution<size_t>(0, most)(random);
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    int c = std::uniform_int_distribution<int>(32, 126 + 127)(random);
    if (c > 126) c += 1;  // 128..254
    text += static_cast<char>(c);
  }
  return text;
}

// A record of the all-types subject as thb stores it.
inline Record RandomAllTypesRecord(std::mt19937& random, int choice_entries) {
  const TableDefinitions table = AllTypesTable();
  const SubjectDefinition& subject = table.subject(kAllTypesSubject);
  std::string text(254, ' ');
  const auto put = [&text, &subject](int j, const std::string& characters, bool right) {
    const FieldDefinition& field = subject.field(j);
    const size_t at = field.position - 1u + (right ? field.length - characters.size() : 0);
    text.replace(at, characters.size(), characters);
  };
  put(1, RandomText(random, 20), false);
  put(2, RandomDateDigits(random, true), false);
  put(3, RandomDateDigits(random, false), false);
  put(4, RandomAmountDigits(random, 6), true);
  put(5, RandomAmountDigits(random, 10), true);
  const size_t phone = std::uniform_int_distribution<int>(0, 4)(random) == 0
                           ? std::uniform_int_distribution<size_t>(0, 10)(random)
                           : 10;
  std::string digits;
  for (size_t i = 0; i < phone; ++i) {
    digits += static_cast<char>(std::uniform_int_distribution<int>('0', '9')(random));
  }
  put(6, digits, false);
  const int choice = std::uniform_int_distribution<int>(0, choice_entries)(random);
  put(7, choice == 0 ? std::string(" ") : std::string(1, static_cast<char>(choice)), false);
  put(10, RandomText(random, 3), false);
  put(12, RandomAmountDigits(random, 8), true);
  Record record;
  record.subject = kAllTypesSubject;
  record.text.Assign(text);
  return record;
}

}  // namespace thb::testing
