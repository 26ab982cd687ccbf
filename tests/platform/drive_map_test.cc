#include "platform/drive_map.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace thb {
namespace {

// The lambda holds its own copy of the settings. A name not found gives nullopt, which keeps the
// drive's default, while a name set to empty text unmaps the drive.
DriveMap MapWith(std::map<std::string, std::string> settings) {
  return DriveMap::FromSettings("/opt/thb/bin", "/home/ann",
                                [settings](const std::string& name) -> std::optional<std::string> {
                                  auto it = settings.find(name);
                                  if (it == settings.end()) return std::nullopt;
                                  return it->second;
                                });
}

TEST(DriveMapTest, DefaultsAreTheProgramDirectoryAndHome) {
  DriveMap map = MapWith({});
  EXPECT_EQ(map.Root('A'), "/opt/thb/bin");
  EXPECT_EQ(map.Root('b'), "/opt/thb/bin");
  EXPECT_EQ(map.Root('C'), "/home/ann");
  for (char letter = 'D'; letter <= 'Z'; ++letter) EXPECT_FALSE(map.Mapped(letter)) << letter;
}

TEST(DriveMapTest, SettingsNameOrUnmapDrives) {
  DriveMap map = MapWith({{"THB_DRIVE_A", "/media/floppy/"},
                          {"THB_DRIVE_C", ""},
                          {"THB_DRIVE_E", "/srv/e"},
                          {"THB_DRIVE_e", "/ignored"}});
  EXPECT_EQ(map.Root('A'), "/media/floppy");
  EXPECT_EQ(map.Root('B'), "/opt/thb/bin");
  EXPECT_FALSE(map.Mapped('C'));
  EXPECT_EQ(map.Root('E'), "/srv/e");
  EXPECT_FALSE(map.Mapped('1'));
}

TEST(DriveMapTest, ARelativeSettingIsTakenInTheTableDirectory) {
  const auto lookup = [](const std::string& name) -> std::optional<std::string> {
    if (name == "THB_DRIVE_D") return "disks/d";
    if (name == "THB_DRIVE_E") return "/srv/e";
    if (name == "THB_DRIVE_C") return "";
    return std::nullopt;
  };
  const DriveMap in_records =
      DriveMap::FromSettings("/opt/thb/bin", "/home/ann", lookup, "records");
  EXPECT_EQ(in_records.Root('D'), "records/disks/d");
  EXPECT_EQ(in_records.Root('E'), "/srv/e");
  EXPECT_FALSE(in_records.Mapped('C')) << "an empty setting still unmaps its letter";
  EXPECT_EQ(DriveMap::FromSettings("/opt/thb/bin", "/home/ann", lookup, ".").Root('D'), "disks/d");
}

// Drive D sits at the host root, so joining must not double the slash. In C:\A\.\B\..\C the single
// dot vanishes and the double dot takes B away, leaving A/C.
TEST(DriveMapTest, ResolvesDosPaths) {
  DriveMap map = MapWith({{"THB_DRIVE_D", "/"}});
  struct Case {
    std::string dos;
    std::string path;
  };
  const Case cases[] = {
      {"C:\\THB", "/home/ann/THB"},
      {"C:THB", "/home/ann/THB"},
      {"c:\\thb\\", "/home/ann/thb"},
      {"C:", "/home/ann"},
      {"C:\\", "/home/ann"},
      {"C:\\A\\.\\B\\..\\C", "/home/ann/A/C"},
      {"C:\\\\A//B", "/home/ann/A/B"},
      {"A:", "/opt/thb/bin"},
      {"D:\\THB", "/THB"},
      {"D:", "/"},
  };
  for (const Case& c : cases) {
    std::string path;
    ASSERT_TRUE(map.Resolve(c.dos, &path).ok()) << c.dos;
    EXPECT_EQ(path, c.path) << c.dos;
  }
}

TEST(DriveMapTest, RefusesWhatLeavesTheMappedDrives) {
  DriveMap map = MapWith({});
  const char* refused[] = {
      "",        "C",       "\\THB",     "1:\\THB", "F:\\THB",    "C:\\..", "C:\\A\\..\\..\\etc",
      "C:..\\x", "C:\\A*B", "C:\\WHAT?", "C:\\A:B", "C:\\TAB\tX",
  };
  for (const char* dos : refused) {
    // Filled beforehand to show that a refused path leaves the output alone. In C:\A\..\..\etc the
    // first step up removes A and the second would climb above the drive's root.
    std::string path = "untouched";
    Status status = map.Resolve(dos, &path);
    EXPECT_FALSE(status.ok()) << dos;
    EXPECT_EQ(path, "untouched") << dos;
  }
}

TEST(DriveMapTest, ProgramFilesAreTheBinaries) {
  EXPECT_EQ(DriveMap::ProgramFileName("THB.EXE"), "thb");
  EXPECT_EQ(DriveMap::ProgramFileName("thbd.exe"), "thbd");
  EXPECT_EQ(DriveMap::ProgramFileName("ThbInst.Exe"), "thbinst");
  EXPECT_EQ(DriveMap::ProgramFileName("THBTABLE.FIL"), "THBTABLE.FIL");
}

}  // namespace
}  // namespace thb
