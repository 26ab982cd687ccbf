// The values of a record as the data window shows them, read without a screen: for each data
// field the cells of its picture (text, dates, month and year, phone, number, dollar) or a
// choice field's entry text; and a search over them with letter case folded. Find and the list
// view read records through here, so what either finds is what the data window shows.
// Pure: it reads definitions and record texts and never changes them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fields/choice_list.h"
#include "fields/record_text.h"
#include "table/field_type.h"
#include "table/table_definitions.h"

namespace thb {

// One data field as it is read: where its characters are and how they are shown.
struct ShownField {
  int j = 0;
  FieldType type = FieldType::kNone;
  uint8_t position = 0;
  uint8_t length = 0;
  std::string picture;
  int limit = 0;       // numeric pictures: the width the value is formatted in
  ChoiceList choices;  // choice fields: the entries of its menu
};

// The subject's data fields in field order.
std::vector<ShownField> ShownFieldsOf(const TableDefinitions& definitions, int subject);

// The field's value in a record text as the data window shows it: every cell of its picture
// (blanks included), or the chosen entry's text (its menu's first entry while nothing is chosen,
// nothing for a position past the menu's entries). An amount too large for its picture comes in
// full, grouped, never as the picture's stand-in.
std::string ShownValue(const ShownField& field, const RecordText& text);

// The text with the letters of code page 437 made lower case, those beyond ASCII included
// ("É" as "é", "Ñ" as "ñ"); every other character stays as it is.
std::string FoldedCase(std::string_view text);

// Whether `haystack` contains `folded` (already folded), the haystack folded as it is read.
bool ContainsFolded(std::string_view haystack, std::string_view folded);

// A search of the records of one subject for a folded text in any data field's shown value.
// Planned once for the text: fields whose picture cannot show it are never read, and each choice
// field's entries are looked at once, not once a record.
class RecordSearch {
 public:
  // `fields` must outlive the search.
  RecordSearch(const std::vector<ShownField>& fields, std::string_view folded);
  bool Matches(const RecordText& text) const;

 private:
  struct Field {
    const ShownField* shown;
    std::array<bool, 256> entry_matches{};  // choice fields, by stored position byte
  };
  std::vector<Field> fields_;
  std::string folded_;
};

}  // namespace thb
