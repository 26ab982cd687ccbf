// The settings table against what reads it and what documents it: every setting a program heeds
// is named in its manual page's ENVIRONMENT section and none the table lacks; no source file
// outside the table reads the environment itself; the names the programs read are all in it.
#include "platform/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "installer/thbinst_help.h"
#include "main/core/thb_help.h"
#include "platform/calendar.h"
#include "platform/drive_map.h"
#include "platform/printer.h"
#include "table/table_backups.h"

namespace thb {
namespace {

std::string ReadSource(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The setting names each ".TP" heading of a manual page's ENVIRONMENT section names.
std::set<std::string> ManPageSettings(const std::string& page) {
  const std::string text = ReadSource(std::filesystem::path(THB_SOURCE_DIR) / "man" / page);
  std::set<std::string> names;
  std::istringstream lines(text);
  std::string line;
  bool in_section = false;
  bool heading = false;
  const std::regex name_pattern("[A-Z][A-Z0-9_]{2,}");
  while (std::getline(lines, line)) {
    if (line.starts_with(".SH")) {
      in_section = line == ".SH ENVIRONMENT";
      continue;
    }
    if (!in_section) continue;
    if (line == ".TP") {
      heading = true;
      continue;
    }
    if (heading) {
      for (std::sregex_iterator it(line.begin(), line.end(), name_pattern), end; it != end; ++it) {
        names.insert(it->str());
      }
    }
    heading = false;
  }
  return names;
}

// The names the table gives one program, a family as its first and last member (as the pages
// write it).
std::set<std::string> TableSettings(SettingProgram program) {
  std::set<std::string> names;
  for (const Setting& setting : Settings()) {
    if ((setting.programs & program) == 0) continue;
    for (std::string_view name : SettingNames(setting)) {
      if (name.ends_with('_')) {
        names.insert(std::string(name) + "A");
        names.insert(std::string(name) + "Z");
      } else {
        names.insert(std::string(name));
      }
    }
  }
  return names;
}

TEST(SettingsTable, EachManualPageNamesExactlyItsProgramsSettings) {
  const struct {
    const char* page;
    SettingProgram program;
  } kPages[] = {{"thb.1", kForThb}, {"thbinst.1", kForThbinst}, {"thbtool.1", kForThbtool}};
  for (const auto& page : kPages) {
    const std::set<std::string> documented = ManPageSettings(page.page);
    const std::set<std::string> table = TableSettings(page.program);
    EXPECT_FALSE(table.empty()) << page.page;
    for (const std::string& name : table) {
      EXPECT_TRUE(documented.count(name)) << page.page << " does not name " << name;
    }
    for (const std::string& name : documented) {
      EXPECT_TRUE(table.count(name))
          << page.page << " names " << name << ", which the settings table lacks for its program";
    }
  }
}

TEST(SettingsTable, EveryNameTheProgramsReadIsInIt) {
  const std::string kRead[] = {std::string(kBackupsSetting),
                               std::string(kPrinterSetting),
                               kTodaySetting,
                               kPaperSetting,
                               kAlarmDaysSetting,
                               std::string(DriveMap::kSettingPrefix) + "A",
                               std::string(DriveMap::kSettingPrefix) + "Z",
                               "HOME",
                               "TERM",
                               "COLORTERM",
                               "ESCDELAY",
                               "NO_COLOR",
                               "LC_ALL",
                               "LC_CTYPE",
                               "LANG"};
  for (const std::string& name : kRead) EXPECT_NE(FindSetting(name), nullptr) << name;
  // A family covers one letter, A to Z, and nothing else.
  for (const char* stranger : {"THB_DRIVE_", "THB_DRIVE_AB", "THB_DRIVE_a", "THB_DRIVE_1", "LC_",
                               "THB_PRINTERS", "PATH"}) {
    EXPECT_EQ(FindSetting(stranger), nullptr) << stranger;
  }
}

TEST(SettingsTable, ReadsSetEmptyAndUnsetApartAndNothingItLacks) {
  ASSERT_EQ(::setenv("THB_TODAY", "", 1), 0);
  EXPECT_EQ(ReadSetting("THB_TODAY"), std::optional<std::string>(""));
  ASSERT_EQ(::setenv("THB_TODAY", "2026-05-01", 1), 0);
  EXPECT_EQ(ReadSetting("THB_TODAY"), std::optional<std::string>("2026-05-01"));
  ASSERT_EQ(::unsetenv("THB_TODAY"), 0);
  EXPECT_EQ(ReadSetting("THB_TODAY"), std::nullopt);
  ASSERT_EQ(::setenv("THB_NOT_A_SETTING", "x", 1), 0);
  EXPECT_EQ(ReadSetting("THB_NOT_A_SETTING"), std::nullopt);
  ASSERT_EQ(::unsetenv("THB_NOT_A_SETTING"), 0);
}

TEST(SettingsTable, OnlyTheTableReadsTheEnvironment) {
  const std::filesystem::path root(THB_SOURCE_DIR);
  for (const char* folder :
       {"platform", "table", "fields", "screen", "main", "installer", "tools"}) {
    if (!std::filesystem::exists(root / folder)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".cc" && ext != ".h") continue;
      if (entry.path().filename() == "settings.cc") continue;
      EXPECT_EQ(ReadSource(entry.path()).find("getenv"), std::string::npos)
          << entry.path() << " reads the environment past the settings table";
    }
  }
}

TEST(SettingsTable, HelpShowsEachProgramsSettingsWithinEightyColumns) {
  const struct {
    std::string help;
    SettingProgram program;
  } kHelps[] = {{ThbHelp(), kForThb}, {ThbinstHelp(), kForThbinst}};
  for (const auto& help : kHelps) {
    const std::string settings = SettingsHelp(help.program);
    EXPECT_NE(help.help.find(settings), std::string::npos);
    std::istringstream lines(settings);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80U) << line;
  }
  const std::string tool = SettingsHelp(kForThbtool);
  EXPECT_NE(tool.find("THB_PAPER"), std::string::npos);
  EXPECT_EQ(tool.find("THB_PRINTER"), std::string::npos);
  EXPECT_NE(SettingsHelp(kForThb).find("NO_COLOR      set and not empty"), std::string::npos);
  EXPECT_NE(SettingsHelp(kForThbinst).find("THB_DRIVE_A ... THB_DRIVE_Z"), std::string::npos);
}

}  // namespace
}  // namespace thb
