#include "installer/installer_menus.h"

#include "installer/form_fields.h"
#include "installer/help_texts.h"
#include "installer/menu_tree.h"
#include "installer/status_lines.h"
#include "installer/thbinst_state.h"
#include "installer/work_window_handler.h"
#include "installer/work_windows.h"
#include "screen/menu_system.h"

namespace thb {
namespace {

// About one second of BIOS ticks: the idle display waits this long after a key was seen.
constexpr uint32_t kIdleTicks = 18;

void DeclareTexts(MenuSystem& menus) {
  const auto& lines = InstallerStatusLines();
  for (size_t n = 0; n < lines.size(); ++n) menus.SetStatusLine(static_cast<int>(n) + 1, lines[n]);
  menus.SetHelpText(
      std::vector<std::string>(kInstallerHelpLines.begin(), kInstallerHelpLines.end()));
  for (size_t t = 0; t < kInstallerHelpTopics.size(); ++t) {
    menus.SetHelpTopic(static_cast<int>(t) + 1, kInstallerHelpTopics[t].first,
                       kInstallerHelpTopics[t].last);
  }
}

}  // namespace

void InstallerMenus::DeclareMenus(MenuSystem& menus) {
  DeclareTexts(menus);
  DeclareMenuTree(menus, thbinst_);
}

void InstallerMenus::StartProgram(MenuSystem&) {
  DeclareFormFields(thbinst_);
}

void InstallerMenus::Idle(MenuSystem& menus) {
  Console& console = menus.console();
  WorkState& work = thbinst_.work;
  const uint32_t now = console.BiosTicks();
  if (console.KeyWaiting()) {
    work.key_seen_tick = now;
    return;
  }
  if (now - work.key_seen_tick <= kIdleTicks) return;
  const TimeOfDay time = console.Now();
  const bool loaded = thbinst_.table.loaded_mark;
  const bool new_file = thbinst_.table.new_file_mark;
  std::string shown = ClockText(time) + (loaded ? "L" : "-") + (new_file ? "N" : "-");
  if (shown == work.idle_shown) return;
  if (DrawIdleDisplay(thbinst_.windows, loaded, new_file, time)) work.idle_shown = std::move(shown);
}

void InstallerMenus::HandleKey(MenuSystem& menus) {
  if (!menus.extended()) return;
  for (const AltKeySpec& key : kAltKeys) {
    if (key.scan != menus.last_key()) continue;
    if (!key.commands.empty()) {
      menus.GoToPath(key.commands);
    } else if (thbinst_.work.in_form) {
      // The form ends first; the key comes back here once it has.
      menus.EndEntry();
    } else if (!menus.outside_menus() && !WorkWindowOnTop(thbinst_)) {
      // Raised over an open pull-down, the window would be what the pull-down's closing takes
      // off the screen: the menus close first, and the window comes once they have.
      thbinst_.work.pending_front = key.window;
      menus.CloseAllMenus();
    } else {
      BringWorkWindowToFront(thbinst_, key.window);
    }
    return;
  }
}

void InstallerMenus::RunWorkWindow(MenuSystem&) {
  RunFrontWorkWindow(thbinst_);
}

}  // namespace thb
