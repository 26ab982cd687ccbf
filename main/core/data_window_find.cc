#include "main/core/data_window_find.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "fields/choice_list.h"
#include "fields/pictures.h"
#include "main/core/data_window_show.h"
#include "main/core/message_box.h"
#include "main/core/thb_state.h"
#include "main/edit/edit_field.h"
#include "screen/keys.h"
#include "table/field_type.h"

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

// Whether `haystack` contains the already folded `needle`, with the haystack folded as it is read.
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

// One data field as the search reads it: where its characters are and how they are shown.
struct FieldView {
  int j = 0;
  FieldType type = FieldType::kNone;
  uint8_t position = 0;
  uint8_t length = 0;
  std::string picture;
  int limit = 0;       // numeric pictures: the width the value is formatted in
  ChoiceList choices;  // choice fields: the entries of its menu
};

// The characters a picture of digits can show besides the digits: its literals, the blank, and
// for amounts the sign. A text with any other character is never found in such a field, so the
// field need not be shown at all.
bool MayShowInPicture(const FieldView& field, std::string_view folded) {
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

std::vector<FieldView> DataFieldsOf(const TableDefinitions& definitions, int subject) {
  std::vector<FieldView> fields;
  const SubjectDefinition& s = definitions.subject(subject);
  for (int j = 1; j <= kFieldsPerSubject; ++j) {
    const FieldDefinition& f = s.field(j);
    if (!IsDataField(f.type)) continue;
    FieldView view{j, FieldTypeOf(f.type), f.position, f.length, {}, 0, {}};
    switch (view.type) {
      case FieldType::kText:
        view.picture.assign(f.length, kPictureCell);
        break;
      case FieldType::kDate:
        view.picture = kDatePicture;
        break;
      case FieldType::kMonthYear:
        view.picture = kMonthYearPicture;
        break;
      case FieldType::kPhone:
        view.picture = kPhonePicture;
        break;
      case FieldType::kNumber:
        view.picture = kNumberPicture;
        view.limit = kNumberLimit;
        break;
      case FieldType::kDollar:
        view.picture = kDollarPicture;
        view.limit = kDollarLimit;
        break;
      case FieldType::kChoice:
        view.choices = BuildChoiceList(definitions.choice_table, f.second);
        break;
      default:
        break;
    }
    fields.push_back(std::move(view));
  }
  return fields;
}

// The chosen entry's text: the stored position byte (a blank or 0: nothing chosen, which shows
// the first entry), blanks for a position past the list, nothing for a menu without entries.
std::string ChoiceShown(const ChoiceList& list, std::string_view characters) {
  if (list.empty()) return {};
  uint8_t position = characters.empty() ? 0 : static_cast<uint8_t>(characters.front());
  if (position == ' ') position = 0;
  const int entry = position == 0 ? 1 : position;
  if (entry > list.count()) return {};
  return list.entry(entry).text.str();
}

std::string Shown(const FieldView& field, const RecordText& text) {
  const std::string_view characters = CharactersAt(text, field.position, field.length);
  switch (field.type) {
    case FieldType::kNumber:
    case FieldType::kDollar: {
      // A value too large for its picture is found as the user would type it, in full.
      PictureDisplay shown = ShowNumericValue(field.picture, characters, field.limit);
      if (shown.fits) return std::move(shown.cells);
      return GroupedInFull(characters, field.type == FieldType::kDollar);
    }
    case FieldType::kChoice:
      return ChoiceShown(field.choices, characters);
    default:
      return ShowPictureValue(field.picture, characters).cells;
  }
}

// A search over one subject: the fields worth reading for the text, and for each choice field
// which of its entries' texts hold it, so a record's choice is looked up rather than read.
struct Search {
  struct Field {
    const FieldView* view;
    std::array<bool, 256> entry_matches{};  // choice fields, by stored position byte
  };
  std::vector<Field> fields;
};

Search PlanSearch(const std::vector<FieldView>& views, std::string_view folded) {
  Search search;
  for (const FieldView& view : views) {
    if (!MayShowInPicture(view, folded)) continue;
    Search::Field field{&view, {}};
    if (view.type == FieldType::kChoice) {
      for (int position = 0; position < 256; ++position) {
        const std::string shown =
            ChoiceShown(view.choices, std::string(1, static_cast<char>(position)));
        field.entry_matches[static_cast<size_t>(position)] = ContainsFolded(shown, folded);
      }
    }
    search.fields.push_back(field);
  }
  return search;
}

bool RecordMatches(const Search& search, const RecordText& text, std::string_view folded) {
  for (const Search::Field& field : search.fields) {
    const FieldView& view = *field.view;
    const std::string_view characters = CharactersAt(text, view.position, view.length);
    bool matches = false;
    switch (view.type) {
      case FieldType::kText:
        // A text field shows its characters themselves: they are searched where they stand.
        matches = ContainsFolded(characters, folded);
        break;
      case FieldType::kChoice:
        matches = field.entry_matches[characters.empty() ? 0 : static_cast<uint8_t>(characters[0])];
        break;
      default:
        matches = ContainsFolded(Shown(view, text), folded);
        break;
    }
    if (matches) return true;
  }
  return false;
}

std::string TrimmedRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The entry on the data window's last interior row, with only Enter and Esc ending it. Returns
// the typed text, or nothing after Esc.
std::optional<std::string> AskForText(Thb& thb) {
  const int row = thb.windows.current().inner_height;
  const WindowDescriptor& d = thb.descriptor(kDataWindow);
  const uint16_t attr_before = thb.windows.current().text_attr;
  thb.windows.current().text_attr = d.attr;
  thb.windows.WriteInWindow(row, 2, std::string(kFindPrompt));

  const CodeSet exit_set = thb.editor.exit_set;
  const CodeSet accepted = thb.editor.accepted;
  thb.editor.exit_set = CodeSetOf({editor_key::kEnter, editor_key::kEsc});
  thb.editor.accepted = TextCharacters();
  thb.video.SetCursorShape(thb.video.state().normal_cursor_shape);
  const int column = 2 + static_cast<int>(kFindPrompt.size());
  const std::string typed =
      EditField(thb, kEnterMode, static_cast<uint8_t>(FieldType::kText), kFindEntryLength, row - 1,
                column, "", std::string(kFindEntryLength, kPictureCell));
  thb.video.SetCursorVisibility(PcScreen::kHiddenCursor);
  thb.editor.exit_set = exit_set;
  thb.editor.accepted = accepted;
  thb.windows.current().text_attr = attr_before;
  const bool cancelled = thb.editor.last_entry_key == editor_key::kEsc;
  thb.editor.last_entry_key = 0;
  if (cancelled) return std::nullopt;
  return TrimmedRight(typed);
}

}  // namespace

std::string FoldedCase(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = static_cast<char>(kFold(c));
  return folded;
}

std::string ShownFieldValue(const TableDefinitions& definitions, int subject, int j,
                            const RecordText& text) {
  for (const FieldView& field : DataFieldsOf(definitions, subject)) {
    if (field.j == j) return Shown(field, text);
  }
  return {};
}

size_t FindRecord(const TableDefinitions& definitions, int subject, const RecordList& list,
                  size_t after, std::string_view text) {
  if (text.empty() || list.empty()) return 0;
  const std::string folded = FoldedCase(text);
  const std::vector<FieldView> fields = DataFieldsOf(definitions, subject);
  const Search search = PlanSearch(fields, folded);
  const size_t count = list.size();
  const size_t start = std::min(after, count);
  for (size_t step = 1; step <= count; ++step) {
    const size_t index = (start + step - 1) % count;  // 0-based: the record after `after` first
    if (RecordMatches(search, list[index].text, folded)) return index + 1;
  }
  return 0;
}

void FindCommand(Thb& thb, DataWindowState& state, bool next) {
  std::string text = thb.last_find;
  if (!next) {
    std::optional<std::string> typed = AskForText(thb);
    ShowCurrentRecord(thb, state);
    if (!typed) return;
    if (!typed->empty()) text = *typed;
  }
  if (text.empty()) return;
  thb.last_find = text;
  const RecordList* list = thb.table.list(state.subject);
  const size_t found =
      list == nullptr ? 0
                      : FindRecord(thb.table.definitions, state.subject, *list, state.number, text);
  if (found == 0) {
    Beep(thb.console);
    MessageBox(thb, kDataWindow, kNotFound);
    return;
  }
  state.number = found;
  thb.table.context.subject = state.subject;
  thb.table.context.record = state.index();
  ShowCurrentRecord(thb, state);
}

}  // namespace thb
