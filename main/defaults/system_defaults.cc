#include "main/defaults/system_defaults.h"

#include <optional>

#include "main/base/help.h"
#include "main/base/legends.h"
#include "main/base/menus.h"
#include "main/base/thb_state.h"
#include "main/base/thb_windows.h"
#include "main/base/vertical_pick.h"
#include "main/defaults/definition_dialogs.h"
#include "main/defaults/definition_editor.h"
#include "screen/keys.h"
#include "table/subjects.h"

namespace thb {
namespace {

constexpr int kSystemDefaultsHelp = 6;
constexpr std::string_view kRenameTitle = "[ Rename a Subject ]";

// Both cursors start on the first item and are kept from one use to the next.
struct SystemDefaultsState {
  int menu_cursor = 1;
  int pick_cursor = 1;
};

// A pick over a list window in which F1 shows the System Defaults help instead of choosing the
// line under the bar: a subject is never deleted or opened by asking for help.
std::optional<int> PickWithHelp(Thb& thb, int descriptor, int& cursor) {
  for (;;) {
    const std::optional<int> item = WindowPick(thb, descriptor, cursor);
    if (!item || thb.keys.last_key != editor_key::kF1) return item;
    HelpWindow(thb, kSystemDefaultsHelp);
  }
}

// A subject picked from the subject pick list; an empty list offers none, whatever key ends it.
std::optional<int> PickSubject(Thb& thb, SystemDefaultsState& state) {
  const std::optional<int> picked = PickWithHelp(thb, kSubjectPickWindow, state.pick_cursor);
  if (!picked || *picked > SubjectsInUse(thb)) return std::nullopt;
  return *picked - 1;
}

// The menu is closed and drawn again from the subjects as they now are.
void RebuildMenu(Thb& thb) {
  thb.windows.CloseWindow();
  DrawSystemDefaultsMenu(thb);
}

void DeleteASubject(Thb& thb, SystemDefaultsState& state) {
  DrawSubjectPickList(thb);
  const std::optional<int> picked = PickSubject(thb, state);
  thb.windows.CloseWindow();
  if (!picked) return;
  DeleteSubject(thb.table, *picked);
  RebuildMenu(thb);
}

void RenameASubject(Thb& thb, SystemDefaultsState& state) {
  DrawSubjectPickList(thb);
  WriteTitleFrom(thb, kSubjectPickWindow, Windows::kTitleTop, kRenameTitle);
  const std::optional<int> picked = PickSubject(thb, state);
  if (picked) {
    thb.table.changes.records_changed = true;
    if (const std::optional<std::string> title = TitleDialog(thb)) {
      SetSubjectTitle(thb.table, *picked, *title);
    }
  }
  thb.windows.CloseWindow();
  if (picked) RebuildMenu(thb);
}

// A subject's line, or "Add a new Subject" (`subject` is then nothing): window 8 and the editor.
void EditASubject(Thb& thb, std::optional<int> subject) {
  OpenDataDefaults(thb);
  if (!subject) {
    const std::optional<std::string> title = TitleDialog(thb);
    if (title) subject = AddSubject(thb.table, *title);
    if (!subject) {
      thb.windows.CloseWindow();
      ShowLegend(thb, kLegendBlank);
      return;
    }
  }
  EditDefinitions(thb, *subject);
  thb.windows.CloseWindow();
  RebuildMenu(thb);
  ShowLegend(thb, kLegendBlank);
}

}  // namespace

void RunSystemDefaults(Thb& thb) {
  thb.editor.colour_window = kDataDefaultsWindow;
  SystemDefaultsState state;
  DrawSystemDefaultsMenu(thb);
  for (;;) {
    const int n = SubjectsInUse(thb);
    const std::optional<int> item = PickWithHelp(thb, kSystemDefaultsWindow, state.menu_cursor);
    if (!item) break;
    if (*item == n + 1) {
      DeleteASubject(thb, state);
    } else if (*item == n + 2) {
      RenameASubject(thb, state);
    } else {
      EditASubject(thb, *item <= n ? std::optional<int>(*item - 1) : std::nullopt);
    }
  }
  thb.editor.colour_window = kDataWindow;
}

}  // namespace thb
