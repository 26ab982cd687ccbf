// Typed characters are letters, in both programs: every character a keyboard types, pressed in
// the main menu, a data window or thbinst's windows, leaves every record and the table file as
// they were. Only the keys themselves (Ins, Del, the F-keys, Enter and the control keys the
// legends and help name) add, change, delete or end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/default_table.h"
#include "table/table_file.h"
#include "tests/e2e/thb_harness.h"
#include "tests/e2e/thbinst_harness.h"

namespace thb {
namespace {

constexpr int kPolicies = 0;  // Insurance Policies, the first line of the main menu

// Every printable ASCII character, one key each.
std::vector<ScriptEntry> EveryPrintableCharacter() {
  std::vector<ScriptEntry> keys;
  for (int c = ' '; c <= '~'; ++c) keys.emplace_back(PcKey{static_cast<uint8_t>(c), 0});
  return keys;
}

std::vector<std::pair<int, std::string>> ThreePolicies() {
  return {{kPolicies, "Acme Mutual"}, {kPolicies, "Bolt Life"}, {kPolicies, "Crest Home"}};
}

class TypedCommandsThb : public ThbHarness {};

TEST_F(TypedCommandsThb, TypingSaveInADataWindowKeepsTheRecordShown) {
  WriteTable(DefaultTable(), ThreePolicies());
  const std::vector<uint8_t> before = FileBytes();
  // "S" has Del's code, "A" F7's, "V" Shift-F3's, "D" F10's.
  const ThbOutcome out = Run({"Enter", "Enter", "SAVE", "D", "F10", "End", "Enter"});
  ASSERT_EQ(out.end, ThbEnd::kFinished);
  EXPECT_EQ(FileBytes(), before) << "nothing changed, nothing saved";
}

TEST_F(TypedCommandsThb, NoTypedCharacterInTheMenuOrADataWindowChangesAnything) {
  WriteTable(DefaultTable(), ThreePolicies());
  const std::vector<uint8_t> before = FileBytes();
  KeyScript keys = {"Enter"};
  keys += EveryPrintableCharacter();  // the main menu: some move the bar, none opens or ends
  keys += {"Home", "Enter"};          // Insurance Policies
  keys += EveryPrintableCharacter();
  keys += EveryPrintableCharacter();
  ThbOutcome out = Run(keys);
  ASSERT_EQ(out.end, ThbEnd::kKeysRanOut);
  EXPECT_NE(Text().find("Record "), std::string::npos) << "still in the data window";
  EXPECT_NE(Text().find("of 3"), std::string::npos);
  EXPECT_FALSE(session().table.changes.any());

  out = Run({keys, {"F10", "End", "Enter"}});
  ASSERT_EQ(out.end, ThbEnd::kFinished);
  EXPECT_EQ(FileBytes(), before);
}

TEST_F(TypedCommandsThb, TheKeysThemselvesStillWork) {
  WriteTable(DefaultTable(), ThreePolicies());
  // Del deletes the first policy; F10 leaves; "exit to DOS" saves the two left.
  const ThbOutcome out = Run({"Enter", "Enter", "Del", "F10", "End", "Enter"});
  ASSERT_EQ(out.end, ThbEnd::kFinished);
  TableState saved;
  ASSERT_TRUE(LoadTable(files(), directory().string(), saved).ok());
  ASSERT_EQ(saved.list(kPolicies)->size(), 2u);
  EXPECT_EQ((*saved.list(kPolicies))[0].text.view().substr(0, 9), "Bolt Life");
}

// Del deletes at once, as the system always did; F7 brings the record back, and the table saved
// at the end holds the records loaded.
TEST_F(TypedCommandsThb, ADeletedOrChangedRecordIsBroughtBackWithF7) {
  WriteTable(DefaultTable(), ThreePolicies());
  const KeyScript open = {"Enter", "Enter"};
  const KeyScript two_deletes_undone = {"Down", "Del", "Del", "F7", "F7"};
  const KeyScript change_undone = {"End",   "F4",    "Zenith Ins", "Enter", "Enter",
                                   "Enter", "Enter", "Enter",      "Enter", "F7"};
  const KeyScript leave = {"F10", "End", "Enter"};
  ThbOutcome out = Run({open, two_deletes_undone, change_undone});
  ASSERT_EQ(out.end, ThbEnd::kKeysRanOut);
  EXPECT_NE(Text().find("Record 3 of 3"), std::string::npos) << Text();
  EXPECT_NE(Text().find("Crest Home"), std::string::npos) << Text();
  EXPECT_EQ(Text().find("Zenith"), std::string::npos) << Text();
  out = Run({open, two_deletes_undone, change_undone, leave});
  ASSERT_EQ(out.end, ThbEnd::kFinished);
  TableState saved;
  ASSERT_TRUE(LoadTable(files(), directory().string(), saved).ok());
  std::vector<std::string> companies;
  for (const Record& r : *saved.list(kPolicies)) {
    std::string company(r.text.view().substr(0, 11));
    company.erase(company.find_last_not_of(std::string(" \0", 2)) + 1);
    companies.push_back(company);
  }
  EXPECT_EQ(companies, (std::vector<std::string>{"Acme Mutual", "Bolt Life", "Crest Home"}));
}

class TypedCommandsThbinst : public ThbinstHarness {};

TEST_F(TypedCommandsThbinst, NoTypedCharacterOutsideTheMenusEndsTheRunOrLosesTheRecords) {
  WriteTable(DefaultTable(), 3);
  const std::vector<uint8_t> before = FileBytes();
  // The instructions window, then the banner (Alt-1) and the files' status: typed characters
  // there are no commands ("D" is F10's code, "Q" Alt-Q's, "-" Alt-X's, "." Alt-C's).
  KeyScript keys = EveryPrintableCharacter();
  keys += {"Alt-1"};
  keys += EveryPrintableCharacter();
  const ThbinstOutcome out = Run(keys);
  EXPECT_EQ(out.end, ThbinstEnd::kKeysRanOut);
  EXPECT_EQ(FileBytes(), before);
}

}  // namespace
}  // namespace thb
