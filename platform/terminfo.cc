#include "platform/terminfo.h"

#include <unistd.h>

#include <algorithm>

// term.h defines macros with common names (columns, lines): kept to this one file.
#include <curses.h>
#include <term.h>

namespace thb {
namespace {

// Capability names of the keys the system uses, and the PC key each stands for.
struct KeyCapability {
  const char* name;
  PcKey key;
};
constexpr KeyCapability kKeyCapabilities[] = {
    {"kf1", {0, scan::kF1}},      {"kf2", {0, scan::kF1 + 1}},  {"kf3", {0, scan::kF1 + 2}},
    {"kf4", {0, scan::kF1 + 3}},  {"kf5", {0, scan::kF1 + 4}},  {"kf6", {0, scan::kF1 + 5}},
    {"kf7", {0, scan::kF1 + 6}},  {"kf8", {0, scan::kF1 + 7}},  {"kf9", {0, scan::kF1 + 8}},
    {"kf10", {0, scan::kF1 + 9}}, {"khome", {0, scan::kHome}},  {"kend", {0, scan::kEnd}},
    {"kpp", {0, scan::kPgUp}},    {"knp", {0, scan::kPgDn}},    {"kich1", {0, scan::kIns}},
    {"kdch1", {0, scan::kDel}},   {"kcuu1", {0, scan::kUp}},    {"kcud1", {0, scan::kDown}},
    {"kcub1", {0, scan::kLeft}},  {"kcuf1", {0, scan::kRight}}, {"kcbt", {0, scan::kTab}},
};

// A string capability's value; empty when the description lacks it. (char*)-1 marks a name that
// is not a string capability, null an absent one.
std::string StringCapability(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  // Padding ("$<2>", a delay for slow terminals of old) is for tputs to wait out, not to send.
  std::string text(value);
  for (size_t at = text.find("$<"); at != std::string::npos; at = text.find("$<", at)) {
    const size_t end = text.find('>', at);
    if (end == std::string::npos) break;
    text.erase(at, end - at + 1);
  }
  return text;
}

}  // namespace

std::optional<TerminfoEntry> ReadTerminfo(const std::string& term) {
  if (term.empty()) return std::nullopt;
  int status = 0;
  if (setupterm(term.c_str(), STDERR_FILENO, &status) != OK) return std::nullopt;
  TerminfoEntry entry;
  // A description without the capability describes a terminal without colours.
  entry.colours = std::max(0, tigetnum(const_cast<char*>("colors")));
  for (const auto& capability : kKeyCapabilities) {
    std::string value = StringCapability(capability.name);
    if (!value.empty()) entry.keys.emplace_back(std::move(value), capability.key);
  }
  entry.cursor_addressing = !StringCapability("cup").empty();
  entry.cursor_shapes = !StringCapability("Ss").empty();
  entry.line_drawing = StringCapability("acsc");
  entry.enter_line_drawing = StringCapability("smacs");
  entry.exit_line_drawing = StringCapability("rmacs");
  entry.enable_line_drawing = StringCapability("enacs");
  del_curterm(cur_term);
  return entry;
}

}  // namespace thb
