#include "tools/keys_command.h"

#include <csignal>
#include <cstdio>
#include <deque>
#include <iostream>
#include <string>

#include "platform/key_names.h"
#include "platform/pc_key.h"
#include "platform/program_end.h"
#include "platform/terminal_console.h"
#include "screen/frame_styles.h"
#include "screen/video.h"
#include "screen/window_record.h"
#include "screen/windows.h"
#include "tools/commands.h"

namespace thb {
namespace {

// The desktop and the checker's window, in the PC's colours.
constexpr uint16_t kDesktopAttr = 0x17;  // light grey on blue
constexpr uint8_t kDesktopChar = 0xB1;   // ▒
constexpr uint16_t kWindowAttr = 0x1F;   // bright white on blue
constexpr uint16_t kBorderAttr = 0x1E;   // yellow on blue
constexpr uint16_t kTitleAttr = 0x1E;
constexpr uint16_t kHeadingAttr = 0x1B;  // bright cyan on blue
constexpr uint16_t kShadowAttr = 0x08;   // dark grey on black
constexpr int kTitleCentred = 0;         // any placement other than left or right
constexpr int kWindowNumber = 1;
constexpr int kWindowTop = 3, kWindowLeft = 10, kWindowHeight = 19, kWindowWidth = 60;
// Interior rows: two of instructions, one heading, then the keys, newest at the bottom.
constexpr int kHeadingRow = 4;
constexpr int kFirstKeyRow = 5;
constexpr int kKeyRows = kWindowHeight - 2 - kFirstKeyRow + 1;

constexpr std::string_view kTitle = "[ THB key check ]";
constexpr std::string_view kHelpLine1 = "Press any key to see what THB receives from it.";
constexpr std::string_view kHelpLine2 = "Press Esc twice to end.";
constexpr std::string_view kHeading = "Key               Code";

std::string Describe(PcKey key) {
  std::string name = KeyName(key);
  char line[64];
  if (key.extended()) {
    std::snprintf(line, sizeof line, "%-17s scan code %3d (extended key)", name.c_str(), key.scan);
  } else {
    std::snprintf(line, sizeof line, "%-17s character %3d, scan code %3d", name.c_str(), key.ch,
                  key.scan);
  }
  return line;
}

}  // namespace

void RunKeysSession(Console& console) {
  Video video(console);
  video.InitVideo();
  Windows windows(video, WindowConfig::Thb());
  windows.InitWindows(kDesktopAttr, true);
  const int rows = video.target().rows;
  video.FillRect(1, 1, rows, PcScreen::kColumns, kDesktopAttr, kDesktopChar);
  windows.SetShadow(kShadowAttr, ' ');
  windows.SetWindowOptions(kWindowShadowRight | kWindowCursorHidden);
  windows.OpenWindow({.number = kWindowNumber,
                      .top = kWindowTop,
                      .left = kWindowLeft,
                      .height = kWindowHeight,
                      .width = kWindowWidth,
                      .attr = kWindowAttr,
                      .border_attr = kBorderAttr,
                      .style = kDoubleFrameStyle});
  windows.WriteTitle(Windows::kTitleTop, kTitleCentred, kTitleAttr, kTitle);
  windows.WriteInWindow(1, 2, kHelpLine1);
  windows.WriteInWindow(2, 2, kHelpLine2);
  const WindowRecord& w = windows.current();
  video.WriteAt(w.inner_top + kHeadingRow - 1, w.inner_left + 1, kHeadingAttr, kHeading);

  std::deque<std::string> lines;
  bool last_was_esc = false;
  for (;;) {
    PcKey key = console.ReadKey();
    const bool esc = key == TypedKey(ascii::kEsc);
    if (esc && last_was_esc) break;
    last_was_esc = esc;
    lines.push_back(Describe(key));
    if (lines.size() > static_cast<size_t>(kKeyRows)) lines.pop_front();
    for (size_t i = 0; i < lines.size(); ++i) {
      std::string text = lines[i];
      text.resize(static_cast<size_t>(w.inner_width - 2), ' ');
      windows.WriteInWindow(kFirstKeyRow + static_cast<int>(i), 2, text);
    }
  }
  windows.CloseWindow();
  // Leave nothing behind: the user's prompt comes back as it was.
  video.FillRect(1, 1, rows, PcScreen::kColumns, 0x07, ' ');
}

int RunKeys(const CommandArgs& args, ToolContext& context) {
  if (!args.empty()) {
    return WrongCall(context, "keys", "takes no arguments");
  }
  std::string error;
  std::unique_ptr<TerminalConsole> console = TerminalConsole::Open(error);
  if (!console) {
    context.err << "thbtool keys: " << error << "\n";
    return kToolFailed;
  }
  try {
    RunKeysSession(*console);
  } catch (const ProgramEnd& end) {
    // The window layer ends a program this way; for the checker this is the program's end.
    // After a signal nothing of the checker is left on the normal screen.
    console->Close("", end.signal == 0);
    if (end.signal != 0) {
      // A signal asked for the end: with nothing to save, the checker ends as the signal asks.
      std::signal(end.signal, SIG_DFL);
      std::raise(end.signal);
    }
    return end.exit_code == 0 ? kToolOk : kToolFailed;
  }
  console->Close();
  return kToolOk;
}

}  // namespace thb
