/*
 * Gives the keyboard to whichever work window is in front and keeps work.front in step with the
 * window stack. RunFrontWorkWindow builds the windows on its first call, applies a pending change
 * of front, then runs one handler chosen by work.front and, for the form window, by work.form. The
 * functions that move windows change the stack first and record the new front afterwards.
 */
#include "installer/work_window_handler.h"

#include "installer/choice_menu_editor.h"
#include "installer/form_fields.h"
#include "installer/hard_disk_window.h"
#include "installer/help_texts.h"
#include "installer/printer_editor.h"
#include "installer/status_lines.h"
#include "installer/work_windows.h"
#include "platform/pc_key.h"
#include "platform/program_end.h"

namespace thb {
namespace {

bool IsWorkWindow(int number) {
  return number >= kBannerWindow && number <= kFormWindow;
}

int TopWindowNumber(const Windows& windows) {
  return windows.slot(windows.top_index()).number;
}

void BuildOnce(Thbinst& thbinst) {
  if (thbinst.work.built) return;
  BuildWorkWindows(thbinst.windows);
  ShowWorkWindowFields(thbinst);
  // Must be set before the call below, which returns at once while built is false and would leave
  // the instructions hidden.
  thbinst.work.built = true;
  thbinst.work.front = kBannerWindow;
  BringWorkWindowToFront(thbinst, kInstructionsWindow);
}

// The banner and the instructions: a key with status line 1; F1 is their help.
void WaitInTextWindow(Thbinst& thbinst) {
  MenuSystem& menus = thbinst.menus;
  const bool banner = thbinst.work.front == kBannerWindow;
  const uint8_t key = menus.ReadMenuKey(kStatusWorkWindow);
  // Scan codes and typed characters share values (F1 and ";" do), so the extended flag has to be
  // tested with the code.
  if (menus.extended() && key == scan::kF1) {
    menus.ShowHelp(banner ? kHelpBanner : kHelpInstructions);
  } else if (!menus.extended() && key == ascii::kEsc && !banner) {
    SendFrontWindowBehind(thbinst);
  }
}

void RunFormWindow(Thbinst& thbinst) {
  switch (thbinst.work.form) {
    case FormKind::kAddMenu:
    case FormKind::kModifyMenu:
      RunChoiceForm(thbinst);
      break;
    case FormKind::kPrinter:
      RunPrinterForm(thbinst);
      break;
    case FormKind::kNone:
      WaitInTextWindow(thbinst);
      break;
  }
}

}  // namespace

void RunFrontWorkWindow(Thbinst& thbinst) {
  BuildOnce(thbinst);
  if (const int pending = thbinst.work.pending_front; pending != 0) {
    // Cleared before the move, so that one request moves the windows once; 0 means no request.
    thbinst.work.pending_front = 0;
    BringWorkWindowToFront(thbinst, pending);
  }
  switch (thbinst.work.front) {
    case kFloppyWindow:
      RunFloppyWindow(thbinst);
      break;
    case kHardDriveWindow:
      RunHardDriveWindow(thbinst);
      break;
    case kFormWindow:
      RunFormWindow(thbinst);
      break;
    default:
      WaitInTextWindow(thbinst);
      break;
  }
}

void BringWorkWindowToFront(Thbinst& thbinst, int number) {
  Windows& windows = thbinst.windows;
  if (!thbinst.work.built) return;
  if (number == kBannerWindow) {
    while (TopWindowNumber(windows) != kBannerWindow && IsWorkWindow(TopWindowNumber(windows))) {
      windows.HideWindow();
    }
  } else {
    windows.BringToFront(number);
  }
  thbinst.work.front = number;
}

bool WorkWindowOnTop(const Thbinst& thbinst) {
  return IsWorkWindow(TopWindowNumber(thbinst.windows));
}

void SendFrontWindowBehind(Thbinst& thbinst) {
  Windows& windows = thbinst.windows;
  // HideWindow takes no window number, so the front window must be the top one.
  if (TopWindowNumber(windows) == thbinst.work.front && thbinst.work.front != kBannerWindow) {
    windows.HideWindow();
  }
  const int top = TopWindowNumber(windows);
  thbinst.work.front = IsWorkWindow(top) ? top : kBannerWindow;
}

void StartForm(Thbinst& thbinst, FormKind form) {
  thbinst.work.form = form;
  BringWorkWindowToFront(thbinst, kFormWindow);
}

void RunEditorForm(Thbinst& thbinst, const std::function<void()>& run,
                   const std::function<void()>& keep) {
  RunningForm running(thbinst.work);
  try {
    run();
  } catch (const ProgramEnd& end) {
    // A signal of 0 is an ordinary end and stores nothing here; both kinds are thrown on, so the
    // program still ends.
    if (end.signal != 0) keep();
    throw;
  }
}

}  // namespace thb
