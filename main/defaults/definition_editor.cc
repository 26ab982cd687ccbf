#include "main/defaults/definition_editor.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "main/core/legends.h"
#include "main/core/message_box.h"
#include "main/core/thb_state.h"
#include "main/defaults/definition_dialogs.h"
#include "main/defaults/definition_moves.h"
#include "main/defaults/definition_screen.h"
#include "main/edit/edit_field.h"
#include "main/edit/field_routines.h"
#include "main/edit/menu_picker.h"
#include "main/edit/type_picker.h"
#include "screen/keys.h"
#include "table/field_layout.h"
#include "table/field_type.h"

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
      if (!Perform(move)) return;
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
        return EnterNumber(Field().screen_row, 2);
      case kScreenColumnColumn:
        return EnterNumber(Field().screen_column, 2);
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
