// A thb session for the data window: subject 0 is laid out by the test (fields placed one per
// row from row 1, their characters one after another from position 1), records are stored into
// its list, and the data window runs on a key script. A run that ends with the script still
// waiting for a key leaves the screen as it was at that moment.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "main/core/data_window.h"
#include "platform/headless_console.h"
#include "table/field_type.h"
#include "tests/main/core/thb_session_fixture.h"
#include "tests/support/subject_builder.h"

namespace thb {

class DataWindowSession : public ThbSessionTest {
 protected:
  // Where the default data window draws: its first interior row is screen row 5 and its
  // interior starts at column 2, so field row r is screen row 5 + r and a title at screen column
  // c of the definition begins at screen column c + 3.
  static constexpr int kCounterRow = 24;
  static constexpr int kTitleLineRow = 5;

  DataWindowSession() {
    SubjectDefinition& s = thb_.table.definitions.subject(0);
    s.title.Assign("Test Subject");
    s.fields.fill(FieldDefinition::Blank());
    thb_.table.lists[0].emplace();
  }

  struct Placed {
    int row = 0;
    int title_column = 0;
    int value_column = 0;
  };

  // Adds the next field of subject 0: a data field takes `length` characters after the fields
  // before it; a total's `length` names its summed field. `row` 0 places it below the last.
  Placed AddField(FieldType type, std::string_view title, int length, int second = 0, int row = 0,
                  int column = 2) {
    const FieldDefinition& f = fields_.Add(type, title, length, second, row, column);
    ChooseRoutines(thb_.table, 0);
    const int screen_column = column + 3;
    return {kTitleLineRow + f.screen_row, screen_column,
            screen_column + static_cast<int>(title.size()) + 1};
  }

  // Takes every field off subject 0, so the next AddField is field 1 at position 1 again.
  void ClearFields() {
    fields_.Clear();
    ChooseRoutines(thb_.table, 0);
  }

  // Stores a record at the end of subject 0's list, its text padded to 254 characters.
  void Store(std::string text) { List().Append(SubjectBuilder::RecordOf(std::move(text))); }

  RecordList& List() { return *thb_.table.list(0); }
  // The first `length` characters of each record, in list order.
  std::vector<std::string> Texts(size_t length) {
    std::vector<std::string> texts;
    for (const Record& r : List()) texts.push_back(std::string(r.text.view().substr(0, length)));
    return texts;
  }

  // Runs the data window of subject 0; true when it closed by itself before the script ran out.
  bool RunWindow(const KeyScript& keys) {
    Keys(keys);
    try {
      RunDataWindow(thb_, 0);
      return true;
    } catch (const KeyScriptExhausted&) {
      return false;
    }
  }

  // The counter line as the user reads it.
  std::string Counter() { return screen().Shown(kCounterRow, 3, 30); }
  // Cells of a row, trailing blanks dropped.
  std::string Shown(int row, int col, int length) { return screen().Shown(row, col, length); }

 private:
  SubjectBuilder fields_{thb_.table.definitions.subject(0)};
};

}  // namespace thb
