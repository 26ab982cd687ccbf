// Where the layout editor goes after an entry, by the key that ended it: a table of places and
// keys over a subject of three defined lines.
#include "main/defaults/definition_moves.h"

#include <gtest/gtest.h>

#include "main/defaults/definition_screen.h"
#include "screen/keys.h"
#include "table/subject_definition.h"

namespace thb {
namespace {

SubjectDefinition ThreeLines() {
  SubjectDefinition subject;
  for (int j = 1; j <= 3; ++j) subject.field(j).type = 4;
  return subject;
}

SubjectDefinition AllLines() {
  SubjectDefinition subject;
  for (int j = 1; j <= kFieldsPerSubject; ++j) subject.field(j).type = 4;
  return subject;
}

// Places are line, then column. `full` picks the subject: AllLines() when true, ThreeLines() when
// false.
struct MoveCase {
  const char* name;
  bool full;
  EditorPlace at;
  uint8_t key;
  EditorMove move;
};

TEST(DefinitionMovesTest, EachKeyMovesAsTheEditorDoes) {
  using C = EditorCommand;
  const MoveCase cases[] = {
      {"Tab to the next column", false, {2, 3}, editor_key::kTab, {{2, 4}, C::kEnter, false}},
      {"Enter after column 10", false, {2, 10}, editor_key::kEnter, {{3, 1}, C::kEnter, false}},
      {"Tab after line 18 column 10", true, {18, 10}, editor_key::kTab, {{1, 1}, C::kEnter, false}},
      {"Shift-Tab back", false, {2, 3}, editor_key::kShiftTab, {{2, 2}, C::kEnter, false}},
      {"Shift-Tab over pos", false, {2, 6}, editor_key::kShiftTab, {{2, 4}, C::kEnter, false}},
      {"Shift-Tab to the line above",
       false,
       {2, 1},
       editor_key::kShiftTab,
       {{1, 10}, C::kEnter, false}},
      {"Shift-Tab on line 1 column 1",
       false,
       {1, 1},
       editor_key::kShiftTab,
       {{1, 1}, C::kEnter, true}},
      {"Up", false, {3, 5}, editor_key::kUp, {{2, 5}, C::kEnter, false}},
      {"Up on line 1: the end of the list",
       false,
       {1, 2},
       editor_key::kUp,
       {{4, 2}, C::kEnter, false}},
      {"Down", false, {2, 6}, editor_key::kDown, {{3, 6}, C::kEnter, false}},
      {"Down on an empty line stays", false, {4, 2}, editor_key::kDown, {{4, 2}, C::kEnter, false}},
      {"Down on the last line", true, {18, 2}, editor_key::kDown, {{1, 2}, C::kEnter, false}},
      {"PgDn: the first empty line", false, {1, 7}, editor_key::kPgDn, {{4, 7}, C::kEnter, false}},
      {"PgDn on a full list", true, {5, 7}, editor_key::kPgDn, {{18, 7}, C::kEnter, false}},
      {"PgDn from the last line", true, {18, 7}, editor_key::kPgDn, {{1, 7}, C::kEnter, false}},
      {"PgUp", false, {3, 7}, editor_key::kPgUp, {{1, 1}, C::kEnter, false}},
      {"Esc in the type list", false, {3, 3}, editor_key::kCtrlHome, {{1, 1}, C::kEnter, false}},
      {"Alt-I", false, {2, 7}, definition_key::kAltI, {{2, 1}, C::kInsert, false}},
      {"Alt-D", false, {2, 7}, definition_key::kAltD, {{2, 1}, C::kDelete, false}},
      {"Alt-M", false, {2, 7}, definition_key::kAltM, {{2, 1}, C::kMove, false}},
      {"F1", false, {2, 7}, editor_key::kF1, {{2, 7}, C::kHelp, false}},
      {"Esc", false, {2, 7}, editor_key::kEsc, {{2, 7}, C::kLeave, false}},
      {"Ctrl-X enters the column again",
       false,
       {2, 7},
       editor_key::kCtrlX,
       {{2, 7}, C::kEnter, false}},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SubjectDefinition subject = c.full ? AllLines() : ThreeLines();
    EXPECT_EQ(MoveAfterEntry(subject, kFieldsPerSubject, c.at, c.key), c.move);
  }
}

TEST(DefinitionMovesTest, OnlyTheLinesThatFitAreWalked) {
  const SubjectDefinition subject = AllLines();
  EXPECT_EQ(MoveAfterEntry(subject, 10, {10, 4}, editor_key::kDown).place, (EditorPlace{1, 4}));
  EXPECT_EQ(MoveAfterEntry(subject, 10, {10, 10}, editor_key::kTab).place, (EditorPlace{1, 1}));
  EXPECT_EQ(MoveAfterEntry(subject, 10, {3, 4}, editor_key::kPgDn).place, (EditorPlace{10, 4}));
}

}  // namespace
}  // namespace thb
