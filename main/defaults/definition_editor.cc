#include "main/defaults/definition_editor.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "fields/pictures.h"
#include "main/base/legends.h"
#include "main/base/message_box.h"
#include "main/base/thb_state.h"
#include "main/defaults/definition_dialogs.h"
#include "main/defaults/definition_moves.h"
#include "main/defaults/definition_screen.h"
#include "main/edit/choice_field.h"
#include "main/edit/edit_field.h"
#include "main/edit/field_routines.h"
#include "main/edit/menu_picker.h"
#include "main/edit/type_picker.h"
#include "screen/keys.h"
#include "table/field_layout.h"
#include "table/field_type.h"
#include "table/formula_slots.h"
#include "table/window_descriptor.h"

namespace thb {
namespace {

// While the editor runs, these keys end an entry and come back to it.
CodeSet DefinitionExitSet() {
  return CodeSetOf({editor_key::kTab, editor_key::kEnter, editor_key::kCtrlX, editor_key::kEsc,
                    editor_key::kShiftTab, editor_key::kF1, definition_key::kAltI,
                    definition_key::kAltD, definition_key::kAltM, editor_key::kUp,
                    editor_key::kPgUp, editor_key::kDown, editor_key::kPgDn});
}

constexpr char kColon = ':';
// The message of a formula that would no longer fit once its field numbers follow their fields.
constexpr std::string_view kFormulaTooLongStart = "Formula on line ";
constexpr std::string_view kFormulaTooLongEnd = " would pass 36 characters";
constexpr std::string_view kFormulaTooLongSecond = "with its fields renumbered; shorten it first";
constexpr int kLargestByte = 255;
// A screen place whose title and value would not fit inside the data window.
constexpr std::string_view kColumnTooFarStart = "Column ";
constexpr std::string_view kColumnTooFarEnd = " runs past the data window's edge:";
constexpr std::string_view kColumnsThatFit = "columns 1 to ";
constexpr std::string_view kColumnsThatFitEnd = " fit this field";
constexpr std::string_view kNoColumnFits = "no column fits this field's title and value";
constexpr std::string_view kRowTooFarStart = "Row ";
constexpr std::string_view kRowTooFarEnd = " is outside the data window:";
constexpr std::string_view kRowsThatFitStart = "rows 1 to ";
constexpr std::string_view kRowsThatFitEnd = " are inside it";
// The data window draws a field's screen row on the interior row below it: row 0 is the
// subject's title line.
constexpr int kRowOffset = 1;
// The data window draws a title two columns right of the field's screen column and the value
// one blank behind it (as the data window's fields place them).
constexpr int kTitleOffset = 2;
constexpr int kBlankAfterTitle = 1;
constexpr int kFrameColumns = 2;

// How many cells the data window gives a field's value: its picture, or a text's length.
int ShownValueWidth(const FieldDefinition& field) {
  switch (FieldTypeOf(field.type)) {
    case FieldType::kDate:
      return static_cast<int>(kDatePicture.size());
    case FieldType::kMonthYear:
      return static_cast<int>(kMonthYearPicture.size());
    case FieldType::kNumber:
      return static_cast<int>(kNumberPicture.size());
    case FieldType::kDollar:
      return static_cast<int>(kDollarPicture.size());
    case FieldType::kPhone:
      return static_cast<int>(kPhonePicture.size());
    case FieldType::kChoice:
      return static_cast<int>(kChoiceFieldWidth);
    case FieldType::kFormula:
    case FieldType::kSubtotal:
    case FieldType::kAccumulator:
      return static_cast<int>(kTotalPicture.size());
    default:
      return field.length;
  }
}

bool HasFreeFormulaSlot(const FormulaTable& formulas) {
  for (int n = 1; n <= kFormulaSlotCount; ++n) {
    if (formulas.slot(n).field == 0) return true;
  }
  return false;
}

// How an entry ended: the key, or shown only (the editor passes on in the direction it was
// going), and where a type of none sends the editor.
struct EntryEnd {
  uint8_t key = 0;
  bool shown_only = false;
  std::optional<int> go_to_column;
};

EntryEnd ShownOnly() {
  return {0, true, std::nullopt};
}

// The title as stored: at most 20 characters, and nothing behind its first colon.
std::string StoredTitle(std::string typed) {
  if (size_t colon = typed.find(kColon); colon != std::string::npos) typed.resize(colon + 1);
  if (typed.size() > FieldDefinition::kTitleCapacity) typed.resize(FieldDefinition::kTitleCapacity);
  return typed;
}

class DefinitionEditor {
 public:
  DefinitionEditor(Thb& thb, int subject)
      : thb_(thb), subject_(subject), lines_(LinesThatFit(thb)) {}

  void Run() {
    RedrawDefinitionLines(thb_, subject_);
    for (;;) {
      const EntryEnd end = EnterColumn();
      Redraw();
      if (end.go_to_column) {
        place_.column = *end.go_to_column;
        continue;
      }
      EditorMove move = MoveAfterEntry(Definition(), lines_, place_, KeyOf(end));
      if (move.beep && end.shown_only) {
        // Passing back over column 1 of line 1: there is nowhere further back, so on again.
        backward_ = false;
        move = MoveAfterEntry(Definition(), lines_, place_, editor_key::kEnter);
      }
      if (move.beep) Beep(thb_.console);
      if (move.command != EditorCommand::kEnter) held_line_ = 0;
      const int left = place_.line;
      if (!Perform(move)) {
        CloseGapAt(left);
        return;
      }
      if (place_.line != left && CloseGapAt(left) && place_.line > left) --place_.line;
      if (place_.line != held_line_) held_line_ = 0;
      Redraw();
    }
  }

 private:
  SubjectDefinition& Definition() { return thb_.table.definitions.subject(subject_); }
  FieldDefinition& Field() { return Definition().field(place_.line); }
  int EntryRow() const { return WindowRowOfLine(place_.line) - 1; }  // as EditField counts
  int EntryColumn() const { return PlaceOfColumn(place_.column).start; }

  // Every line again; a line of type none is shown blank, but while the editor stays on one whose
  // title has just been typed, the title stays in view until the line is given its type.
  void Redraw() {
    for (int line = 1; line <= lines_; ++line) {
      if (line != held_line_) DrawDefinitionLine(thb_, subject_, line);
    }
  }

  uint8_t KeyOf(const EntryEnd& end) {
    if (!end.shown_only) backward_ = end.key == editor_key::kShiftTab;
    if (end.shown_only) return backward_ ? editor_key::kShiftTab : editor_key::kEnter;
    return end.key;
  }

  // Carries out a move; false when it leaves the editor.
  bool Perform(const EditorMove& move) {
    switch (move.command) {
      case EditorCommand::kLeave:
        return false;
      case EditorCommand::kHelp:
        EditorHelp(thb_);
        break;
      case EditorCommand::kInsert:
        Refused(InsertDefinition(thb_.table, subject_, place_.line));
        break;
      case EditorCommand::kDelete:
        Refused(DeleteDefinition(thb_.table, subject_, place_.line));
        break;
      case EditorCommand::kMove: {
        const std::optional<int> target = ChooseMoveTarget(thb_, subject_, place_.line, lines_);
        Refused(MoveDefinition(thb_.table, subject_, place_.line, target.value_or(place_.line)));
        break;
      }
      case EditorCommand::kEnter:
        break;
    }
    place_ = move.place;
    return true;
  }

  // A blank line left among defined ones (an inserted line not filled in) is taken out again
  // once the editor leaves it, so the definitions always stay together from line 1, as thb's
  // data window and every reader of the table take them. True when it was taken out.
  bool CloseGapAt(int line) {
    if (line < 1 || line >= kFieldsPerSubject) return false;
    if (FieldTypeOf(Definition().field(line).type) != FieldType::kNone) return false;
    bool defined_after = false;
    for (int j = line + 1; j <= kFieldsPerSubject; ++j) {
      if (FieldTypeOf(Definition().field(j).type) != FieldType::kNone) defined_after = true;
    }
    if (!defined_after) return false;
    return static_cast<bool>(DeleteDefinition(thb_.table, subject_, line));
  }

  // A refused insert, delete or move changed nothing. A full list (whose last line would be
  // lost) is refused with the beep; a formula whose renamed field references would no longer
  // fit its 36 characters is named as well, since nothing on the screen shows why.
  void Refused(const LayoutStep& step) {
    if (step) return;
    Beep(thb_.console);
    if (step.refused == LayoutStep::Refused::kFormulaTooLong) {
      const std::string first = std::string(kFormulaTooLongStart) +
                                std::to_string(step.formula_line) + std::string(kFormulaTooLongEnd);
      MessageBoxLines(thb_, kDataDefaultsWindow, {first, kFormulaTooLongSecond});
    }
  }

  EntryEnd EnterColumn() {
    held_line_ = 0;
    HighlightLine();
    switch (place_.column) {
      case kSequenceColumn:
        // A line of type none keeps 0, so that passing over an empty line leaves it blank.
        if (FieldTypeOf(Field().type) != FieldType::kNone) {
          Field().sequence = static_cast<uint8_t>(place_.line);
        }
        return ShownOnly();
      case kTitleColumn:
        return EnterTitle();
      case kTypeColumn:
        return EnterType();
      case kLengthColumn:
        return EnterLength();
      case kPositionColumn:
        return ShownOnly();
      case kScreenRowColumn:
        return EnterScreenRow();
      case kScreenColumnColumn:
        return EnterScreenColumn();
      case kPrintFlagColumn:
        return EnterPrintFlag();
      case kPrintLineColumn:
        return EnterNumber(Field().print_line, 3);
      default:
        return EnterNumber(Field().print_column, 3);
    }
  }

  // The line being worked on shows its number in the editor's highlight.
  void HighlightLine() {
    const WindowDescriptor& d = thb_.descriptor(kDataDefaultsWindow);
    const WindowRecord& w = thb_.windows.current();
    const ColumnPlace sequence = PlaceOfColumn(kSequenceColumn);
    thb_.video.AttrRect(w.inner_top + WindowRowOfLine(place_.line) - 1,
                        w.inner_left + sequence.start - 1, 1, sequence.width, d.highlight);
  }

  EntryEnd Ended() const { return {thb_.editor.last_entry_key, false, std::nullopt}; }

  EntryEnd EnterTitle() {
    std::string title = Field().title.str();
    title.resize(FieldDefinition::kTitleCapacity, ' ');
    FieldArgs args;
    args.mode = kEnterMode;
    args.type = static_cast<uint8_t>(FieldType::kText);
    args.row = EntryRow();
    args.column = EntryColumn();
    args.length = static_cast<int>(FieldDefinition::kTitleCapacity);
    args.value = title;
    const std::string typed = TextField(thb_, args);
    if (typed != title) Field().title.Assign(StoredTitle(typed));
    if (FieldTypeOf(Field().type) == FieldType::kNone) held_line_ = place_.line;
    return Ended();
  }

  EntryEnd EnterType() {
    uint8_t type = Field().type;
    TypePicker(thb_, kEnterMode, type);
    if (thb_.editor.last_entry_key == editor_key::kCtrlHome) return Ended();  // Esc: kept
    // A new formula needs a slot of its own: with all 24 taken it is refused before anything
    // changes, so the field keeps its type, its length and its characters in every record.
    if (FieldTypeOf(type) == FieldType::kFormula &&
        FieldTypeOf(Field().type) != FieldType::kFormula &&
        !FindFormulaSlot(thb_.table.definitions.formula_table, subject_, place_.line) &&
        !HasFreeFormulaSlot(thb_.table.definitions.formula_table)) {
      Beep(thb_.console);
      return Ended();
    }
    ChangeFieldType(thb_.table, subject_, place_.line, type);
    // A type of one length takes it at once, whichever key ends the pick: the length column,
    // which would set it, is not entered when the pick ends with Shift-Tab.
    if (const uint8_t fixed = FixedLengthOf(type); fixed != 0) Resize(fixed);
    const FieldType chosen = FieldTypeOf(type);
    if (chosen == FieldType::kChoice) {
      const uint8_t key = thb_.editor.last_entry_key;
      Field().second = static_cast<uint8_t>(MenuPicker(thb_));
      thb_.editor.last_entry_key = key;
    }
    if (chosen == FieldType::kNone) return {0, false, kSequenceColumn};
    return Ended();
  }

  EntryEnd EnterLength() {
    const uint8_t type = Field().type;
    switch (FieldTypeOf(type)) {
      case FieldType::kFormula:
        return FormulaDialog(thb_, subject_, place_.line) ? Ended() : ShownOnly();
      case FieldType::kSubtotal:
        SubtotalDialog(thb_, subject_, place_.line);
        return Ended();
      case FieldType::kAccumulator:
        AccumulateDialog(thb_, subject_, place_.line);
        return Ended();
      case FieldType::kNone:
        return ShownOnly();
      default:
        break;
    }
    if (const uint8_t fixed = FixedLengthOf(type); fixed != 0) {
      Resize(fixed);
      return ShownOnly();
    }
    int length = Field().length;
    const EntryEnd end = EnterNumber(length, 2);
    Resize(length);
    return end;
  }

  // A length that would take the layout past character 254 is refused with the message; the
  // field keeps its length and the records stay as they are.
  void Resize(int length) {
    const LayoutFit fit = ResizeField(thb_.table, subject_, place_.line, length);
    if (!fit.fits) {
      Beep(thb_.console);
      MessageBox(thb_, kDataDefaultsWindow, kMessageRecordTooLarge);
    }
  }

  // The last screen column at which the field's title and value still fit inside the data
  // window; below 1 when none does.
  int LastFittingColumn() {
    const FieldDefinition& field = Field();
    const int inner = thb_.descriptor(kDataWindow).width - kFrameColumns;
    return inner - kTitleOffset - static_cast<int>(field.title.length()) - kBlankAfterTitle -
           ShownValueWidth(field) + 1;
  }

  // A screen column at which the field would run past the data window's edge (and push its
  // frame onto the next line) is refused with the beep and a message naming the columns that
  // fit; the field keeps its column.
  EntryEnd EnterScreenColumn() {
    const uint8_t before = Field().screen_column;
    const EntryEnd end = EnterNumber(Field().screen_column, 2);
    const int typed = Field().screen_column;
    const int last = LastFittingColumn();
    if (typed == before || FieldTypeOf(Field().type) == FieldType::kNone || typed <= last) {
      return end;
    }
    Field().screen_column = before;
    Beep(thb_.console);
    const std::string first =
        std::string(kColumnTooFarStart) + std::to_string(typed) + std::string(kColumnTooFarEnd);
    const std::string second = last >= 1 ? std::string(kColumnsThatFit) + std::to_string(last) +
                                               std::string(kColumnsThatFitEnd)
                                         : std::string(kNoColumnFits);
    MessageBoxLines(thb_, kDataDefaultsWindow, {first, second});
    return end;
  }

  // The last screen row the data window shows a field on.
  int LastFittingRow() { return thb_.descriptor(kDataWindow).height - kFrameColumns - kRowOffset; }

  // A screen row outside the data window (the field would be drawn over the record counter and
  // the key legend, or over the subject's title) is refused with the beep and a message naming
  // the rows inside it; the field keeps its row.
  EntryEnd EnterScreenRow() {
    const uint8_t before = Field().screen_row;
    const EntryEnd end = EnterNumber(Field().screen_row, 2);
    const int typed = Field().screen_row;
    const int last = LastFittingRow();
    if (typed == before || FieldTypeOf(Field().type) == FieldType::kNone ||
        (typed >= 1 && typed <= last)) {
      return end;
    }
    Field().screen_row = before;
    Beep(thb_.console);
    MessageBoxLines(
        thb_, kDataDefaultsWindow,
        {std::string(kRowTooFarStart) + std::to_string(typed) + std::string(kRowTooFarEnd),
         std::string(kRowsThatFitStart) + std::to_string(last) + std::string(kRowsThatFitEnd)});
    return end;
  }

  template <typename Number>
  EntryEnd EnterNumber(Number& value, int width) {
    const std::string start = EntryText(value, width);
    const std::string typed = ShortEntry(thb_, kEnterMode, static_cast<uint8_t>(FieldType::kNumber),
                                         EntryRow(), EntryColumn(), start);
    // Untouched, a value keeps every digit it has, even one too large for the entry. A byte
    // holds no more than 255: a larger number is refused with the beep.
    if (typed != start) {
      const int number = TypedNumber(typed);
      if (number > kLargestByte) {
        Beep(thb_.console);
      } else {
        value = static_cast<Number>(number);
      }
    }
    return Ended();
  }

  EntryEnd EnterPrintFlag() {
    const std::string start(1, static_cast<char>(Field().print_flag));
    const std::string typed = ShortEntry(thb_, kEnterMode, static_cast<uint8_t>(FieldType::kText),
                                         EntryRow(), EntryColumn(), start);
    const uint8_t flag =
        typed.empty() ? FieldDefinition::kBlankPrintFlag : static_cast<uint8_t>(typed[0]);
    Field().print_flag = UpperCased(flag);
    return Ended();
  }

  Thb& thb_;
  int subject_;
  int lines_;
  EditorPlace place_;
  bool backward_ = false;  // passing over shown-only columns towards column 1
  int held_line_ = 0;      // a line of type none left as its title entry drew it; 0 for none
};

}  // namespace

void EditDefinitions(Thb& thb, int subject) {
  thb.table.changes.definitions_changed = true;
  thb.editor.exit_set = DefinitionExitSet();
  ShowLegend(thb, kLegendDataDefaults);
  DrawDefinitionFrame(thb, subject);
  DefinitionEditor(thb, subject).Run();
  thb.editor.exit_set = StandingExitSet();
  ShowLegend(thb, kLegendBlank);
}

}  // namespace thb
