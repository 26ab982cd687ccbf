#include "main/core/path_entry.h"

#include <algorithm>

#include "main/base/thb_state.h"
#include "platform/cp437.h"
#include "platform/home_path.h"
#include "platform/settings.h"
#include "screen/keys.h"

namespace thb {
namespace {

// The longest start that every name shares.
std::string SharedStart(const std::vector<std::string>& names) {
  if (names.empty()) return {};
  std::string shared = names.front();
  for (const std::string& name : names) {
    size_t same = 0;
    while (same < shared.size() && same < name.size() && shared[same] == name[same]) ++same;
    shared.resize(same);
  }
  return shared;
}

bool IsDirectory(FileSystem& fs, const std::string& path) {
  FileInfo info;
  return fs.Inspect(path, &info).ok() && info.kind == FileInfo::Kind::kDirectory;
}

// The start of a UTF-8 character at or before `at`.
size_t CharacterStart(std::string_view text, size_t at) {
  while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0U) == 0x80U) {
    --at;
  }
  return at;
}

size_t NextCharacter(std::string_view text, size_t at) {
  if (at >= text.size()) return text.size();
  ++at;
  while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0U) == 0x80U) ++at;
  return at;
}

// The entry's text and cursor, and what a Tab left to list.
struct EntryLine {
  std::string text;
  size_t cursor = 0;  // a byte offset at a character's start
  size_t scrolled = 0;
  bool last_was_tab_without_change = false;
  std::vector<std::string> listed;
};

void DrawEntry(Thb& thb, const PathEntryPlace& place, std::string_view prompt, EntryLine& line) {
  const std::string shown_prompt(prompt);
  const int field = place.width - static_cast<int>(shown_prompt.size());
  // The text as cells, and the cell of the cursor.
  const std::string before =
      Utf8ToCp437Shown(std::string_view(line.text).substr(0, line.cursor), '?');
  const std::string all =
      before + Utf8ToCp437Shown(std::string_view(line.text).substr(line.cursor), '?');
  const size_t room = static_cast<size_t>(std::max(field - 1, 1));
  if (before.size() < line.scrolled) line.scrolled = before.size();
  if (before.size() >= line.scrolled + room) line.scrolled = before.size() - room + 1;
  std::string cells = all.substr(std::min(line.scrolled, all.size()));
  cells.resize(static_cast<size_t>(std::max(field, 0)), ' ');
  thb.windows.WriteInWindow(place.row, place.column, shown_prompt + cells);
  for (int r = 0; r < place.list_rows; ++r) {
    std::string text;
    if (!line.listed.empty()) {
      // As many names as fit a row, side by side.
      const size_t per_row = 3;
      const size_t width = static_cast<size_t>(place.width) / per_row;
      const size_t shown_rows = static_cast<size_t>(place.list_rows);
      for (size_t k = 0; k < per_row; ++k) {
        const size_t i = static_cast<size_t>(r) * per_row + k;
        if (i >= line.listed.size()) break;
        const bool last_cell = r + 1 == place.list_rows && k + 1 == per_row;
        std::string name = Utf8ToCp437Shown(line.listed[i], '?');
        if (last_cell && line.listed.size() > shown_rows * per_row) {
          name = "and " + std::to_string(line.listed.size() - i) + " more";
        }
        if (name.size() >= width) name = name.substr(0, width - 2) + "\xAF";  // »
        name.resize(width, ' ');
        text += name;
      }
    }
    text.resize(static_cast<size_t>(place.width), ' ');
    thb.windows.WriteInWindow(place.row + 1 + r, place.column, text);
  }
  const int cursor_column =
      place.column + static_cast<int>(shown_prompt.size() + before.size() - line.scrolled);
  thb.windows.SetWindowCursor(place.row, cursor_column);
}

void Complete(Thb& thb, EntryLine& line, std::string_view home) {
  const PathCompletion completion = CompletePath(thb.files, line.text, home);
  const bool changed = completion.text != line.text;
  if (!changed && line.last_was_tab_without_change) {
    line.listed = completion.names;
  } else {
    line.listed.clear();
  }
  if (completion.names.empty() && !changed) Beep(thb.console);
  line.text = completion.text;
  line.cursor = line.text.size();
  line.last_was_tab_without_change = !changed;
}

}  // namespace

PathCompletion CompletePath(FileSystem& fs, std::string_view typed, std::string_view home) {
  PathCompletion completion{std::string(typed), {}};
  const size_t slash = typed.rfind('/');
  const std::string_view dir_part =
      slash == std::string_view::npos ? std::string_view() : typed.substr(0, slash + 1);
  const std::string_view start = slash == std::string_view::npos ? typed : typed.substr(slash + 1);
  std::string dir = ExpandHome(dir_part, home);
  if (dir.empty()) dir = ".";
  std::vector<std::string> names;
  if (!fs.ListDirectory(dir, &names).ok()) return completion;
  const bool hidden = start.starts_with(".");
  std::vector<std::string> fitting;
  for (std::string& name : names) {
    if (!name.starts_with(start)) continue;
    if (!hidden && name.starts_with(".")) continue;
    fitting.push_back(std::move(name));
  }
  std::sort(fitting.begin(), fitting.end());
  if (fitting.empty()) return completion;
  std::string shared = SharedStart(fitting);
  completion.text = std::string(dir_part) + shared;
  if (fitting.size() == 1 && IsDirectory(fs, JoinPath(dir, shared))) completion.text += '/';
  if (fitting.size() > 1) completion.names = std::move(fitting);
  return completion;
}

std::optional<std::string> EnterPath(Thb& thb, const PathEntryPlace& place,
                                     std::string_view prompt) {
  const std::string home = SettingText("HOME");
  EntryLine line;
  thb.video.SetCursorShape(thb.video.state().normal_cursor_shape);
  std::optional<std::string> entered;
  for (;;) {
    DrawEntry(thb, place, prompt, line);
    const PcKey key = thb.console.ReadKey();
    const bool was_tab = !key.extended() && key.ch == ascii::kTab;
    if (!was_tab) line.last_was_tab_without_change = false;
    if (!key.extended()) {
      if (key.ch == ascii::kEnter) {
        if (!line.text.empty()) entered = ExpandHome(line.text, home);
        break;
      }
      if (key.ch == ascii::kEsc) break;
      if (was_tab) {
        Complete(thb, line, home);
      } else if (key.ch == ascii::kBackspace) {
        if (line.cursor > 0) {
          const size_t from = CharacterStart(line.text, line.cursor - 1);
          line.text.erase(from, line.cursor - from);
          line.cursor = from;
        }
      } else if (key.ch >= 0x20 && key.ch != 0x7F) {
        const std::string_view typed = Cp437ToUtf8(key.ch);
        line.text.insert(line.cursor, typed);
        line.cursor += typed.size();
      } else {
        Beep(thb.console);
      }
      continue;
    }
    switch (key.scan) {
      case scan::kLeft:
        line.cursor = line.cursor == 0 ? 0 : CharacterStart(line.text, line.cursor - 1);
        break;
      case scan::kRight:
        line.cursor = NextCharacter(line.text, line.cursor);
        break;
      case scan::kHome:
        line.cursor = 0;
        break;
      case scan::kEnd:
        line.cursor = line.text.size();
        break;
      case scan::kDel:
        line.text.erase(line.cursor, NextCharacter(line.text, line.cursor) - line.cursor);
        break;
      default:
        Beep(thb.console);
        break;
    }
  }
  thb.video.SetCursorVisibility(PcScreen::kHiddenCursor);
  return entered;
}

}  // namespace thb
