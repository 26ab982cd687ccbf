#include "platform/settings.h"

#include <array>
#include <cstdlib>

namespace thb {

namespace {

constexpr unsigned kAllPrograms = kForThb | kForThbinst | kForThbtool;
constexpr unsigned kScreenPrograms = kForThb | kForThbinst;

constexpr std::array<Setting, 14> kSettings = {{
    {"THB_PRINTER",
     "where printing goes: a file to append to, or |command to pipe\n"
     "into (for example '|lp -o raw'); a relative name is taken\n"
     "beside the table file",
     "THB.PRN beside the table file", kForThb},
    {"THB_BACKUPS",
     "backup generations every save keeps in THBBackups beside the\n"
     "table file (0 keeps none, at most 999); `thbtool backups`\n"
     "restores one",
     "5", kForThb | kForThbtool},
    {"THB_DRIVE_",
     "the directory a drive letter stands for; an empty value\n"
     "leaves a letter unmapped; a relative one is taken in the\n"
     "table file's directory",
     "A: and B: the directory holding the programs, C: HOME", kForThbinst},
    {"HOME",
     "the home directory: drive C: of the hard-disk copy; ~/ in the\n"
     "path of a paper added in thb",
     "", kForThbinst | kForThb},
    {"THB_TODAY",
     "YYYY-MM-DD: count the dates due (thb's main menu, thbtool due,\n"
     "report and the calendar of export) from that day",
     "today", kForThb | kForThbtool},
    {"THB_PAPER", "A4 or Letter: the paper of thbtool report without --paper",
     "the paper of the locale's LC_PAPER", kForThbtool},
    {"THB_ALARM_DAYS",
     "the days before a due date that its calendar alarm goes off\n"
     "(thbtool export --format ics; 0 for none)",
     "14", kForThbtool},
    {"THB_PICTURES",
     "how a paper's picture is drawn: sixel, kitty (graphics\n"
     "protocols) or symbols (Unicode blocks in colour)",
     "by TERM: sixel or kitty where known, else symbols", kForThb},
    {"DISPLAY WAYLAND_DISPLAY",
     "set: a desktop, where a paper that is no picture opens with\n"
     "xdg-open; unset, the papers window says where the file is",
     "", kForThb},
    {"NO_COLOR",
     "set and not empty: draw in monochrome (the table file keeps\n"
     "its colours)",
     "", kScreenPrograms},
    {"COLORTERM",
     "set and not empty: the terminal shows 16 colours even where\nits description says 8", "",
     kScreenPrograms},
    {"ESCDELAY", "milliseconds a lone Esc waits for a key sequence (at most 2000)", "25",
     kAllPrograms},
    {"TERM",
     "the terminal; its description gives its keys, colours and line\n"
     "drawing; one that cannot place the cursor (dumb) is refused",
     "", kAllPrograms},
    {"LC_ALL LC_CTYPE LANG",
     "the first one set names the locale: UTF-8 shows the screen as\n"
     "it is, ISO-8859-1 the letters it has, any other ASCII stand-ins",
     "", kAllPrograms},
}};

constexpr size_t kSettingCount = kSettings.size();

// The names of each entry, split once: at most three names share one entry.
struct EntryNames {
  std::array<std::string_view, 3> names{};
  size_t count = 0;
};

constexpr EntryNames SplitNames(std::string_view names) {
  EntryNames split;
  while (!names.empty() && split.count < split.names.size()) {
    const size_t space = names.find(' ');
    split.names[split.count++] = names.substr(0, space);
    if (space == std::string_view::npos) break;
    names.remove_prefix(space + 1);
  }
  return split;
}

constexpr std::array<EntryNames, kSettings.size()> SplitAll() {
  std::array<EntryNames, kSettings.size()> all{};
  for (size_t i = 0; i < kSettings.size(); ++i) all[i] = SplitNames(kSettings[i].names);
  return all;
}

constexpr std::array<EntryNames, kSettings.size()> kNames = SplitAll();

bool IsFamily(std::string_view name) {
  return !name.empty() && name.back() == '_';
}

// How a name shows in `--help`: a family as its first and last member.
std::string Shown(const Setting& setting) {
  std::string shown;
  for (std::string_view name : SettingNames(setting)) {
    if (!shown.empty()) shown += ", ";
    if (IsFamily(name)) {
      shown.append(name).append("A ... ").append(name).append("Z");
    } else {
      shown.append(name);
    }
  }
  return shown;
}

}  // namespace

std::span<const Setting> Settings() {
  return std::span<const Setting>(kSettings.data(), kSettingCount);
}

std::span<const std::string_view> SettingNames(const Setting& setting) {
  const size_t index = static_cast<size_t>(&setting - kSettings.data());
  if (index >= kSettingCount) return {};
  return std::span<const std::string_view>(kNames[index].names.data(), kNames[index].count);
}

const Setting* FindSetting(std::string_view name) {
  for (const Setting& setting : Settings()) {
    for (std::string_view known : SettingNames(setting)) {
      if (known == name && !IsFamily(known)) return &setting;
      if (IsFamily(known) && name.size() == known.size() + 1 && name.starts_with(known) &&
          name.back() >= 'A' && name.back() <= 'Z') {
        return &setting;
      }
    }
  }
  return nullptr;
}

std::optional<std::string> ReadSetting(std::string_view name) {
  if (FindSetting(name) == nullptr) return std::nullopt;
  const std::string key(name);
  const char* value = std::getenv(key.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::string SettingText(std::string_view name) {
  return ReadSetting(name).value_or("");
}

std::string SettingsHelp(SettingProgram program) {
  constexpr size_t kColumn = 16;
  const std::string indent(kColumn, ' ');
  std::string help = "Settings (environment):\n";
  for (const Setting& setting : Settings()) {
    if ((setting.programs & program) == 0) continue;
    // A name too long for its column has a line of its own.
    std::string line = "  " + Shown(setting);
    line += line.size() + 2 <= kColumn ? std::string(kColumn - line.size(), ' ') : "\n" + indent;
    std::string meaning(setting.meaning);
    if (!setting.default_value.empty()) {
      meaning.append("\n(default: ").append(setting.default_value).append(")");
    }
    size_t start = 0;
    bool first = true;
    while (start <= meaning.size()) {
      const size_t end = meaning.find('\n', start);
      const std::string_view piece =
          std::string_view(meaning).substr(start, end == std::string::npos ? end : end - start);
      help += first ? line : indent;
      help.append(piece).append("\n");
      first = false;
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  return help;
}

}  // namespace thb
