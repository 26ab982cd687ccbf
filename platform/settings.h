// The settings: every environment setting the programs read, in one table that is the master copy.
// `--help` prints its settings from this table, the manual pages name the same settings, and a
// program reads a setting only through ReadSetting, so that what is read, what is told and what is
// documented cannot drift apart.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace thb {

// The programs, as flags: a setting can be heeded by several.
enum SettingProgram : unsigned {
  kForThb = 1U << 0U,
  kForThbinst = 1U << 1U,
  kForThbtool = 1U << 2U,
};

struct Setting {
  // The environment names, separated by spaces where several read as one ("LC_ALL LC_CTYPE
  // LANG": the first one set counts). A name ending in '_' is a family: the name followed by one
  // letter A to Z ("THB_DRIVE_" covers THB_DRIVE_A ... THB_DRIVE_Z).
  std::string_view names;
  // What it does, for `--help`: lines of at most 62 characters separated by '\n'.
  std::string_view meaning;
  // What holds while it is not set ("" where the meaning says it).
  std::string_view default_value;
  unsigned programs = 0;
};

// Every setting, in the order `--help` shows them.
std::span<const Setting> Settings();

// The names of one entry, one by one ("THB_DRIVE_" stays itself).
std::span<const std::string_view> SettingNames(const Setting& setting);

// The entry a name belongs to (THB_DRIVE_C belongs to "THB_DRIVE_"), nullptr for a name the table
// lacks.
const Setting* FindSetting(std::string_view name);

// A setting's value from the environment; nullopt while it is not set. The name must be one of
// the table's (a name it lacks is a fault of the program, caught in tests, and reads as not set).
std::optional<std::string> ReadSetting(std::string_view name);

// ReadSetting, with an unset setting read as "".
std::string SettingText(std::string_view name);

// The "Settings (environment):" section of a program's `--help`, from the table.
std::string SettingsHelp(SettingProgram program);

}  // namespace thb
