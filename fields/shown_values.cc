#include "fields/shown_values.h"

#include <algorithm>
#include <utility>

#include "fields/pictures.h"

namespace thb {
namespace {

// Code page 437's letters that have both cases: each upper-case code beside its lower-case one.
constexpr std::pair<uint8_t, uint8_t> kUpperHalfCases[] = {
    {0x80, 0x87},  // Ç ç
    {0x9A, 0x81},  // Ü ü
    {0x90, 0x82},  // É é
    {0x8E, 0x84},  // Ä ä
    {0x8F, 0x86},  // Å å
    {0x92, 0x91},  // Æ æ
    {0x99, 0x94},  // Ö ö
    {0xA5, 0xA4},  // Ñ ñ
    {0xE4, 0xE5},  // Σ σ
    {0xE8, 0xED},  // Φ φ
};

struct CaseFold {
  std::array<uint8_t, 256> lower{};
  constexpr CaseFold() {
    for (int c = 0; c < 256; ++c) lower[static_cast<size_t>(c)] = static_cast<uint8_t>(c);
    for (int c = 'A'; c <= 'Z'; ++c) lower[static_cast<size_t>(c)] = static_cast<uint8_t>(c + 32);
    for (const auto& [upper, lower_case] : kUpperHalfCases) lower[upper] = lower_case;
  }
  uint8_t operator()(char c) const { return lower[static_cast<uint8_t>(c)]; }
};
constexpr CaseFold kFold;

// The characters a picture of digits can show besides the digits: its literals, the blank, and
// for amounts the sign. A text with any other character is never found in such a field, so the
// field need not be shown at all.
bool MayShowInPicture(const ShownField& field, std::string_view folded) {
  std::string_view extra;
  switch (field.type) {
    case FieldType::kDate:
    case FieldType::kMonthYear:
      extra = "/ ";
      break;
    case FieldType::kPhone:
      extra = "()- ";
      break;
    case FieldType::kNumber:
    case FieldType::kDollar:
      extra = ",.- ";
      break;
    default:
      return true;
  }
  return std::all_of(folded.begin(), folded.end(), [&](char c) {
    return (c >= '0' && c <= '9') || extra.find(c) != std::string_view::npos;
  });
}

// The chosen entry's text: the stored position byte (a blank or 0: nothing chosen, which shows
// the first entry), blanks for a position past the list, nothing for a menu without entries.
std::string ChoiceShown(const ChoiceList& list, uint8_t position) {
  if (list.empty()) return {};
  if (position == ' ') position = 0;
  const int entry = position == 0 ? 1 : position;
  if (entry > list.count()) return {};
  return list.entry(entry).text.str();
}

}  // namespace

std::vector<ShownField> ShownFieldsOf(const TableDefinitions& definitions, int subject) {
  std::vector<ShownField> fields;
  const SubjectDefinition& s = definitions.subject(subject);
  for (int j = 1; j <= kFieldsPerSubject; ++j) {
    const FieldDefinition& f = s.field(j);
    if (!IsDataField(f.type)) continue;
    ShownField field{j, FieldTypeOf(f.type), f.position, f.length, {}, 0, {}};
    switch (field.type) {
      case FieldType::kText:
        field.picture.assign(f.length, kPictureCell);
        break;
      case FieldType::kDate:
        field.picture = kDatePicture;
        break;
      case FieldType::kMonthYear:
        field.picture = kMonthYearPicture;
        break;
      case FieldType::kPhone:
        field.picture = kPhonePicture;
        break;
      case FieldType::kNumber:
        field.picture = kNumberPicture;
        field.limit = kNumberLimit;
        break;
      case FieldType::kDollar:
        field.picture = kDollarPicture;
        field.limit = kDollarLimit;
        break;
      case FieldType::kChoice:
        field.choices = BuildChoiceList(definitions.choice_table, f.second);
        break;
      default:
        break;
    }
    fields.push_back(std::move(field));
  }
  return fields;
}

std::string ShownValue(const ShownField& field, const RecordText& text) {
  const std::string_view characters = CharactersAt(text, field.position, field.length);
  switch (field.type) {
    case FieldType::kNumber:
    case FieldType::kDollar: {
      // A value too large for its picture is read as the user would type it, in full.
      PictureDisplay shown = ShowNumericValue(field.picture, characters, field.limit);
      if (shown.fits) return std::move(shown.cells);
      return GroupedInFull(characters, field.type == FieldType::kDollar);
    }
    case FieldType::kChoice:
      return ChoiceShown(field.choices,
                         characters.empty() ? 0 : static_cast<uint8_t>(characters.front()));
    default:
      return ShowPictureValue(field.picture, characters).cells;
  }
}

std::string FoldedCase(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = static_cast<char>(kFold(c));
  return folded;
}

bool ContainsFolded(std::string_view haystack, std::string_view needle) {
  if (needle.empty()) return true;
  if (needle.size() > haystack.size()) return false;
  const auto first = static_cast<uint8_t>(needle.front());
  const size_t last_start = haystack.size() - needle.size();
  for (size_t at = 0; at <= last_start; ++at) {
    if (kFold(haystack[at]) != first) continue;
    size_t k = 1;
    while (k < needle.size() && kFold(haystack[at + k]) == static_cast<uint8_t>(needle[k])) ++k;
    if (k == needle.size()) return true;
  }
  return false;
}

RecordSearch::RecordSearch(const std::vector<ShownField>& fields, std::string_view folded)
    : folded_(folded) {
  for (const ShownField& shown : fields) {
    if (!MayShowInPicture(shown, folded_)) continue;
    Field field{&shown, {}};
    if (shown.type == FieldType::kChoice) {
      for (int position = 0; position < 256; ++position) {
        field.entry_matches[static_cast<size_t>(position)] =
            ContainsFolded(ChoiceShown(shown.choices, static_cast<uint8_t>(position)), folded_);
      }
    }
    fields_.push_back(field);
  }
}

bool RecordSearch::Matches(const RecordText& text) const {
  for (const Field& field : fields_) {
    const ShownField& shown = *field.shown;
    const std::string_view characters = CharactersAt(text, shown.position, shown.length);
    bool matches = false;
    switch (shown.type) {
      case FieldType::kText:
        // A text field shows its characters themselves: they are searched where they stand.
        matches = ContainsFolded(characters, folded_);
        break;
      case FieldType::kChoice:
        matches = field.entry_matches[characters.empty() ? 0 : static_cast<uint8_t>(characters[0])];
        break;
      default:
        matches = ContainsFolded(ShownValue(shown, text), folded_);
        break;
    }
    if (matches) return true;
  }
  return false;
}

}  // namespace thb
