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
    SubjectDefinition& s = thb_.table.definitions.subject(0);
    int j = 1;
    while (j <= kFieldsPerSubject && s.field(j).type != 0) ++j;
    FieldDefinition& f = s.field(j);
    f.type = static_cast<uint8_t>(type);
    f.screen_row = static_cast<uint8_t>(row != 0 ? row : j);
    f.screen_column = static_cast<uint8_t>(column);
    f.length = static_cast<uint8_t>(length);
    f.second = static_cast<uint8_t>(second);
    f.sequence = static_cast<uint8_t>(j);
    f.title.Assign(title);
    if (IsDataField(f.type)) {
      f.position = static_cast<uint8_t>(next_position_);
      next_position_ += length;
    }
    ChooseRoutines(thb_.table, 0);
    const int screen_column = column + 3;
    return {kTitleLineRow + f.screen_row, screen_column,
            screen_column + static_cast<int>(title.size()) + 1};
  }

  // Takes every field off subject 0, so the next AddField is field 1 at position 1 again.
  void ClearFields() {
    thb_.table.definitions.subject(0).fields.fill(FieldDefinition::Blank());
    ChooseRoutines(thb_.table, 0);
    next_position_ = 1;
  }

  // Stores a record at the end of subject 0's list, its text padded to 254 characters.
  void Store(std::string text) {
    text.resize(kRecordTextCapacity, ' ');
    Record record;
    record.subject = 0;
    record.text.Assign(text);
    List().Append(record);
  }

  RecordList& List() { return *thb_.table.list(0); }
  // The first `length` characters of each record, in list order.
  std::vector<std::string> Texts(size_t length) {
    std::vector<std::string> texts;
    for (const Record& r : List()) texts.push_back(std::string(r.text.view().substr(0, length)));
    return texts;
  }

  // Runs the data window of subject 0; true when it closed by itself before the script ran out.
  bool RunWindow(const std::vector<ScriptEntry>& keys) {
    Keys(keys);
    try {
      RunDataWindow(thb_, 0);
      return true;
    } catch (const KeyScriptExhausted&) {
      return false;
    }
  }

  // The counter line as the user reads it.
  std::string Counter() { return Trimmed(Cells(kCounterRow, 3, 30)); }
  // Cells of a row, trailing blanks dropped.
  std::string Shown(int row, int col, int length) { return Trimmed(Cells(row, col, length)); }
  static std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }

 private:
  int next_position_ = 1;
};

}  // namespace thb
