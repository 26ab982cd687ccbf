// The screens of both programs as wholes, every cell's character and attribute, against the
// golden screens in tests/golden/ (tests/support/golden_screen.h): thb's title screen and main
// menu, each default subject's data window holding a record, the print menu, System Defaults and
// the layout editor; thbinst's start, its menu bar, each pull-down and each work window.
// scripts/update-goldens rewrites them after an intended change.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "table/default_table.h"
#include "table/field_type.h"
#include "tests/e2e/thb_harness.h"
#include "tests/e2e/thbinst_harness.h"
#include "tests/support/subject_builder.h"

namespace thb {
namespace {

// "Art, Jewelry & Collectibles" -> "art_jewelry_collectibles".
std::string Slug(std::string_view title) {
  std::string slug;
  for (char c : title) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      slug += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (!slug.empty() && slug.back() != '_') {
      slug += '_';
    }
  }
  while (!slug.empty() && slug.back() == '_') slug.pop_back();
  return slug;
}

// A record of the subject with every data field filled as the data window stores it: a text is
// "Sample " and its title (without its colon), cut to its length; a date the last day of 1988; an
// amount as many digits as it holds, up to 1234567 (cents for a dollar field); a choice its second
// entry.
std::string SampleRecord(const SubjectDefinition& subject) {
  std::map<int, std::string> values;
  for (int j = 1; j <= kFieldsPerSubject; ++j) {
    const FieldDefinition& f = subject.field(j);
    std::string value;
    switch (FieldTypeOf(f.type)) {
      case FieldType::kText: {
        std::string title(f.title.view());
        while (!title.empty() && (title.back() == ':' || title.back() == ' ')) title.pop_back();
        title.erase(0, title.find_first_not_of(' '));
        value = "Sample " + title;
        break;
      }
      case FieldType::kDate:
        value = "123188";
        break;
      case FieldType::kMonthYear:
        value = "1288";
        break;
      case FieldType::kPhone:
        value = "5551234567";
        break;
      case FieldType::kNumber:
      case FieldType::kDollar:
        value = "1234567";
        break;
      case FieldType::kChoice:
        value = "\x02";
        break;
      default:
        continue;
    }
    value.resize(std::min<size_t>(value.size(), f.length));
    values[j] = value;
  }
  return SubjectBuilder::RecordText(subject, values);
}

class ThbGoldenScreens : public ThbHarness {};

TEST_F(ThbGoldenScreens, TitleScreenAndMainMenu) {
  WriteDefaultTable();
  ASSERT_EQ(Run({}).end, ThbEnd::kKeysRanOut);
  ExpectGoldenScreen("thb/title_screen");
  ASSERT_EQ(Run({"Enter", "Down", "Down"}).end, ThbEnd::kKeysRanOut);
  ExpectGoldenScreen("thb/main_menu");
}

TEST_F(ThbGoldenScreens, EachDefaultSubjectsDataWindowWithARecord) {
  const TableDefinitions table = DefaultTable();
  std::vector<std::pair<int, std::string>> records;
  for (int s = 0; s < kDefaultSubjectCount; ++s) {
    records.emplace_back(s, SampleRecord(table.subjects[static_cast<size_t>(s)]));
  }
  WriteTable(table, records);
  for (int s = 0; s < kDefaultSubjectCount; ++s) {
    const std::string title(table.subjects[static_cast<size_t>(s)].title.view());
    SCOPED_TRACE(title);
    // The main menu lists the subjects in their order: the subject's line, then Enter.
    std::vector<ScriptEntry> keys = {"Enter"};
    for (int down = 0; down < s; ++down) keys.emplace_back("Down");
    keys.emplace_back("Enter");
    ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
    ASSERT_NE(Text().find("Record 1 of 1"), std::string::npos) << Text();
    ExpectGoldenScreen("thb/data_window/" + Slug(title));
  }
}

TEST_F(ThbGoldenScreens, PrintMenuSystemDefaultsAndTheLayoutEditor) {
  const TableDefinitions table = DefaultTable();
  WriteTable(table, {{2, SampleRecord(table.subjects[2])}});
  // F8 in Household Inventory.
  ASSERT_EQ(Run({"Enter", "Down", "Down", "Enter", "F8"}).end, ThbEnd::kKeysRanOut);
  ExpectGoldenScreen("thb/print_menu");
  // System Defaults, the line above "exit to DOS", and its subject list.
  ASSERT_EQ(Run({"Enter", "End", "Up", "Enter"}).end, ThbEnd::kKeysRanOut);
  ExpectGoldenScreen("thb/system_defaults");
  // Household Inventory's fields in the layout editor.
  ASSERT_EQ(Run({"Enter", "End", "Up", "Enter", "Home", "Down", "Down", "Enter"}).end,
            ThbEnd::kKeysRanOut);
  ExpectGoldenScreen("thb/layout_editor");
}

class ThbinstGoldenScreens : public ThbinstHarness {};

TEST_F(ThbinstGoldenScreens, TheStartAndTheMenuBar) {
  ASSERT_EQ(Run({}).end, ThbinstEnd::kKeysRanOut);
  ExpectGoldenScreen("thbinst/start");
  ASSERT_EQ(Run({"F10"}).end, ThbinstEnd::kKeysRanOut);
  ExpectGoldenScreen("thbinst/menu_bar");
}

TEST_F(ThbinstGoldenScreens, EachPullDown) {
  const struct {
    const char* key;
    const char* name;
  } kPullDowns[] = {
      {"Alt-F", "files"},
      {"Alt-C", "choice_menus"},
      {"Alt-P", "printer_defaults"},
      {"Alt-Q", "quit"},
  };
  for (const auto& pull_down : kPullDowns) {
    SCOPED_TRACE(pull_down.name);
    ASSERT_EQ(Run({pull_down.key}).end, ThbinstEnd::kKeysRanOut);
    ExpectGoldenScreen(std::string("thbinst/pull_down/") + pull_down.name);
  }
}

TEST_F(ThbinstGoldenScreens, EachWorkWindow) {
  const struct {
    std::vector<ScriptEntry> keys;
    const char* name;
  } kWindows[] = {
      {{}, "instructions"},
      {{"Esc"}, "banner"},
      {{"Alt-2"}, "floppy_drive"},
      {{"Alt-3"}, "hard_drive"},
      {{"Alt-C", "A"}, "add_a_menu"},
      {{"Alt-C", "M", "Enter"}, "modify_a_menu"},
      {{"Alt-P", "C"}, "change_printer"},
  };
  for (const auto& window : kWindows) {
    SCOPED_TRACE(window.name);
    ASSERT_EQ(Run(window.keys).end, ThbinstEnd::kKeysRanOut);
    ExpectGoldenScreen(std::string("thbinst/work_window/") + window.name);
  }
}

}  // namespace
}  // namespace thb
