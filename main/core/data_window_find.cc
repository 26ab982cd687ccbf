#include "main/core/data_window_find.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "fields/pictures.h"
#include "main/base/message_box.h"
#include "main/base/thb_state.h"
#include "main/core/data_window_show.h"
#include "main/edit/edit_field.h"
#include "screen/keys.h"
#include "table/field_type.h"

namespace thb {
namespace {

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

std::string ShownFieldValue(const TableDefinitions& definitions, int subject, int j,
                            const RecordText& text) {
  for (const ShownField& field : ShownFieldsOf(definitions, subject)) {
    if (field.j == j) return ShownValue(field, text);
  }
  return {};
}

size_t FindRecord(const TableDefinitions& definitions, int subject, const RecordList& list,
                  size_t after, std::string_view text) {
  if (text.empty() || list.empty()) return 0;
  const std::string folded = FoldedCase(text);
  const std::vector<ShownField> fields = ShownFieldsOf(definitions, subject);
  const RecordSearch search(fields, folded);
  const size_t count = list.size();
  const size_t start = std::min(after, count);
  for (size_t step = 1; step <= count; ++step) {
    const size_t index = (start + step - 1) % count;  // 0-based: the record after `after` first
    if (search.Matches(list[index].text)) return index + 1;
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
    MessageBox(thb, kDataWindow, kNotFoundMessage);
    return;
  }
  state.number = found;
  thb.table.context.subject = state.subject;
  thb.table.context.record = state.index();
  ShowCurrentRecord(thb, state);
}

}  // namespace thb
