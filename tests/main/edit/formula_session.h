// A thb session for the computed fields: the default window set-up with the data window open,
// subject 0 laid out by the test, and a way to show one record's fields in field order the way
// the data window does (the field values cleared first, each field's routine in show mode with
// the value text its type gets), so formulas and totals are seen as the user sees them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "main/base/menus.h"
#include "main/base/thb_state.h"
#include "main/edit/field_routines.h"
#include "platform/headless_console.h"
#include "platform/posix_file_system.h"
#include "table/default_table.h"
#include "table/field_type.h"
#include "tests/support/subject_builder.h"

namespace thb {

class FormulaSession : public testing::Test {
 protected:
  // Field j is drawn on data window row j, its value from interior column kValueColumn.
  static constexpr int kValueColumn = 30;

  FormulaSession() : thb_(console_, files_, "/nonexistent") {
    thb_.video.InitVideo();
    thb_.table.definitions = DefaultTable();
    SubjectDefinition& s = thb_.table.definitions.subject(0);
    for (FieldDefinition& f : s.fields) f = FieldDefinition::Blank();
    NewList(thb_.table, 0);
    thb_.table.context.subject = 0;
    thb_.windows.InitWindows(0x07, true);
    OpenDataWindow(thb_);
    thb_.editor.colour_window = kDataWindow;
  }

  void Define(int j, FieldType type, int length, int second = 0, int position = 0) {
    SubjectBuilder(thb_.table.definitions.subject(0)).Define(j, type, length, second, position);
  }
  void SetFormula(int slot, const std::string& text) {
    thb_.table.definitions.formula_table.slot(slot).field = 1;
    thb_.table.definitions.formula_table.slot(slot).text.Assign(text);
  }
  // A stored record: 254 characters, `text` from position 1.
  static Record RecordOf(std::string text) { return SubjectBuilder::RecordOf(std::move(text)); }
  void Store(const std::string& text) { thb_.table.list(0)->Append(RecordOf(text)); }

  void ShowRecord(const Record& record) {
    const SubjectDefinition& s = thb_.table.definitions.subject(0);
    thb_.field_values.Clear();
    for (int j = 1; j <= kFieldsPerSubject; ++j) {
      const FieldDefinition& f = s.field(j);
      FieldType type = FieldTypeOf(f.type);
      if (type == FieldType::kNone) continue;
      FieldArgs args;
      args.mode = kShowMode;
      args.type = f.type;
      args.row = j;
      args.column = kValueColumn;
      args.length = f.length;
      args.field_number = j;
      if (IsDataField(f.type)) args.value = record.FieldText(f.position, f.length);
      if (type == FieldType::kSubtotal || type == FieldType::kAccumulator) {
        args.mode = static_cast<uint8_t>(j);
        if (type == FieldType::kSubtotal && f.second >= 1 && f.second <= kFieldsPerSubject) {
          const FieldDefinition& b = s.field(f.second);
          args.value = record.FieldText(b.position, b.length);
        }
      }
      FieldRoutine routine = FieldRoutine::kUnset;
      ChooseFieldRoutine(f.type, &routine);
      shown_[static_cast<size_t>(j)] = RunFieldRoutine(routine, thb_, args);
    }
  }

  // The amount cells of field j on the screen.
  std::string Shown(int j, int width = 14) const {
    const WindowRecord& w = thb_.windows.current();
    return console_.RowBytes(w.inner_top + j)
        .substr(static_cast<size_t>(w.inner_left + kValueColumn - 2), static_cast<size_t>(width));
  }
  double Value(int j) const { return thb_.field_values.Get(j); }

  HeadlessConsole console_;
  PosixFileSystem files_;
  Thb thb_;
  std::array<std::string, kFieldsPerSubject + 1> shown_;  // what each routine returned
};

}  // namespace thb
