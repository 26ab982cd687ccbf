#include "main/defaults/definition_dialogs.h"

#include <algorithm>
#include <string_view>

#include "main/base/thb_state.h"
#include "main/base/thb_windows.h"
#include "main/defaults/definition_screen.h"
#include "main/edit/edit_field.h"
#include "main/edit/field_routines.h"
#include "screen/bar_pick.h"
#include "screen/keys.h"
#include "table/field_type.h"
#include "table/formula_slots.h"

namespace thb {
namespace {

// The dialogs stand at column 8, their top frame line just above the line being edited.
constexpr int kDialogColumn = 8;
// The frame takes two columns, leaving 38: the 36 characters of a number prompt and its two digits
// at columns 37 and 38 fill them exactly.
constexpr int kDialogWidth = 40;
constexpr int kFormulaDialogHeight = 4;
constexpr int kAccumulateDialogHeight = 3;
constexpr int kSubtotalDialogHeight = 4;
constexpr int kPromptColumn = 1;
constexpr int kNumberEntryColumn = 37;  // behind the 36 characters of a prompt
constexpr int kFormulaEntryColumn = 2;
constexpr int kFieldNumberWidth = 2;

constexpr int kMarkerColumn = 27;
constexpr int kMarkerHeight = 3;
constexpr int kMarkerWidth = 48;

constexpr int kWarningHeight = 5;
constexpr int kWarningWidth = 48;
constexpr int kWarningColumn = 4;
constexpr int kWarningRowsAboveBottom = 5;
constexpr std::string_view kWarningStart = "You must change field ";
constexpr std::string_view kWarningEnd = " to a numeric";
constexpr std::string_view kWarningSecond = " or change this field to another type.";
constexpr std::string_view kWarningThird = "-----Press any key to continue-----";

constexpr std::string_view kEditorHelpLines[] = {"TAB - from one field to the next.",
                                                 "Up/Down Arrow - from line to line. ",
                                                 "Esc - Quits",
                                                 "Alt-I - insert a blank line here.",
                                                 "Alt-D - delete this line.",
                                                 "Alt-M - move this line: arrows, Enter."};
constexpr int kHelpTextColumn = 2;

// The title dialog: four rows below and ten columns right of window 8's top left corner.
constexpr int kTitleDialogRowsDown = 4;
constexpr int kTitleDialogColumnsRight = 10;
constexpr int kTitleDialogHeight = 3;
constexpr int kTitleDialogWidth = 40;
constexpr int kTitleEntryWidth = 36;
constexpr int kTitleEntryColumn = 2;

// Returns a reference into the definitions, so a dialog's assignment to length or second changes
// the table at once.
FieldDefinition& Field(Thb& thb, int subject, int line) {
  return thb.table.definitions.subject(subject).field(line);
}

// The screen row of a line of the editor.
int ScreenRowOfLine(Thb& thb, int line) {
  return thb.descriptor(kDataDefaultsWindow).top + WindowRowOfLine(line);
}

// A dialog in the popup colours of window 6 and the frame style of the editor's window.
void OpenDialog(Thb& thb, int top, int left, int height, int width, int number) {
  const WindowDescriptor& colours = thb.descriptor(kChoiceWindow);
  const WindowDescriptor& frame = thb.descriptor(kDataDefaultsWindow);
  thb.windows.OpenWindow(top, left, height, width, colours.attr, colours.border_attr, frame.border,
                         number);
}

void OpenDialogAtLine(Thb& thb, int line, int height) {
  // With the frame starting one row higher, the dialog's first inner row falls on the edited line
  // itself.
  OpenDialog(thb, ScreenRowOfLine(thb, line) - 1, kDialogColumn, height, kDialogWidth,
             kDefinitionDialogWindow);
}

// A field number typed into a two-digit entry on the dialog's row `row`. The number stays as it
// was unless the entry's text changed.
uint8_t EnterFieldNumber(Thb& thb, int row, uint8_t number) {
  const std::string start = EntryText(number, kFieldNumberWidth);
  // The entry counts rows from 0 while WriteInWindow counts them from 1, so the prompt on row 1
  // has its entry on row 0.
  const std::string typed = ShortEntry(thb, kEnterMode, static_cast<uint8_t>(FieldType::kNumber),
                                       row - 1, kNumberEntryColumn, start);
  // Texts are compared, not numbers, so a stored value above 99 is not cut down to two digits by
  // merely passing through the entry.
  if (typed == start) return number;
  return static_cast<uint8_t>(TypedNumber(typed));  // two digits: never more than 99
}

bool EndedWithEsc(const Thb& thb) {
  return thb.editor.last_entry_key == editor_key::kEsc;
}

}  // namespace

bool FormulaDialog(Thb& thb, int subject, int line) {
  FormulaTable& formulas = thb.table.definitions.formula_table;
  FieldDefinition& field = Field(thb, subject, line);
  // The search by subject and line comes first, so reopening the dialog edits the field's present
  // formula; a slot is taken only when none is found.
  std::optional<int> slot = FindFormulaSlot(formulas, subject, line);
  if (!slot) slot = TakeFormulaSlot(formulas, subject, line);
  if (!slot) {
    // Every slot holds another field's formula: none of them is handed to this one.
    field.length = 0;
    Beep(thb.console);
    return false;
  }
  field.length = static_cast<uint8_t>(*slot);
  // Set before the entry and whatever is typed, because the length byte may already have changed
  // by now.
  thb.table.changes.records_changed = true;

  OpenDialogAtLine(thb, line, kFormulaDialogHeight);
  thb.windows.WriteInWindow(1, kPromptColumn, kFormulaPrompt);
  std::string text = formulas.slot(*slot).text.str();
  text.resize(FormulaSlot::kTextCapacity, ' ');
  FieldArgs args;
  args.mode = kEnterMode;
  args.type = static_cast<uint8_t>(FieldType::kText);
  args.row = 1;  // the dialog's second row
  args.column = kFormulaEntryColumn;
  args.length = static_cast<int>(FormulaSlot::kTextCapacity);
  args.value = text;
  // The result is stored whichever key ended the entry; the caller reads that key from the editor
  // state afterwards.
  formulas.slot(*slot).text.Assign(TextField(thb, args));
  thb.windows.CloseWindow();
  return true;
}

void AccumulateDialog(Thb& thb, int subject, int line) {
  FieldDefinition& field = Field(thb, subject, line);
  OpenDialogAtLine(thb, line, kAccumulateDialogHeight);
  thb.windows.WriteInWindow(1, kPromptColumn, kAccumulatePrompt);
  // The number is stored before Esc is tested, so Esc skips only the numeric check.
  field.length = EnterFieldNumber(thb, 1, field.length);
  thb.windows.CloseWindow();
  if (!EndedWithEsc(thb)) NumericCheck(thb, subject, line);
}

void SubtotalDialog(Thb& thb, int subject, int line) {
  FieldDefinition& field = Field(thb, subject, line);
  OpenDialogAtLine(thb, line, kSubtotalDialogHeight);
  thb.windows.WriteInWindow(1, kPromptColumn, kBreakPrompt);
  thb.windows.WriteInWindow(2, kPromptColumn, kSubtotalPrompt);
  // Shows the sub-total number beside its prompt from the start, since its own entry does not run
  // until the break number is done.
  thb.windows.WriteInWindow(2, kNumberEntryColumn, EntryText(field.length, kFieldNumberWidth));
  // The break field goes into second and the summed field into length; NumericCheck reads length,
  // so the break field's type is not checked.
  field.second = EnterFieldNumber(thb, 1, field.second);
  // Esc in the first entry skips the second, which leaves Esc as the last key, so the test after
  // closing skips the numeric check too.
  if (!EndedWithEsc(thb)) field.length = EnterFieldNumber(thb, 2, field.length);
  thb.windows.CloseWindow();
  if (!EndedWithEsc(thb)) NumericCheck(thb, subject, line);
}

void NumericCheck(Thb& thb, int subject, int line) {
  const SubjectDefinition& definition = thb.table.definitions.subject(subject);
  const int summed = definition.field(line).length;
  if (summed >= 1 && summed <= kFieldsPerSubject) {
    const FieldType type = FieldTypeOf(definition.field(summed).type);
    // A formula's computed values are summed as well: no warning for it.
    if (type == FieldType::kNumber || type == FieldType::kDollar || type == FieldType::kFormula) {
      return;
    }
  }
  const WindowDescriptor& d = thb.descriptor(kDataDefaultsWindow);
  thb.windows.OpenWindow(thb.bottom_row() - kWarningRowsAboveBottom, kWarningColumn, kWarningHeight,
                         kWarningWidth, d.message_attr, d.message_attr, d.border,
                         kNumericCheckWindow);
  thb.windows.WriteInWindow(
      1, 1,
      std::string(kWarningStart) + EntryText(summed, kFieldNumberWidth) + std::string(kWarningEnd));
  thb.windows.WriteCentredInWindow(2, kWarningSecond);
  thb.windows.WriteCentredInWindow(3, kWarningThird);
  Beep(thb.console);
  thb.console.ReadKey();
  thb.windows.CloseWindow();
}

void EditorHelp(Thb& thb) {
  OpenWindowFrom(thb, kHelpWindow, kHelpWindow);
  const WindowDescriptor& d = thb.descriptor(kHelpWindow);
  WriteTitleFrom(thb, kHelpWindow, Windows::kTitleBottom, d.name.view());
  WriteTitleFrom(thb, kHelpWindow, Windows::kTitleTop, kEditorHelpTitle);
  int row = 1;
  for (std::string_view text : kEditorHelpLines)
    thb.windows.WriteInWindow(row++, kHelpTextColumn, text);
  thb.console.ReadKey();
  thb.windows.CloseWindow();
}

namespace {

// The move marker: a small window beside the target line, moved with Up and Down (stopping at
// the ends) until Enter or Esc; its text says whether the line would move at all.
constexpr BarKey kMoveMarkerKeys[] = {
    {.code = editor_key::kEnter, .ends = true},
    {.code = editor_key::kEsc, .ends = true},
    {.code = editor_key::kUp, .move = BarMove::kUp},
    {.code = editor_key::kDown, .move = BarMove::kDown},
};
constexpr BarPickKeys kMoveMarkerPick = {.keys = kMoveMarkerKeys, .wrap = false};

// Stands in for a painted bar: Repaint opens the marker window at the target and AfterKey closes
// it, so the two have to be called in pairs. ChooseMoveTarget closes no window itself.
class MoveMarkerView : public BarPickView {
 public:
  MoveMarkerView(Thb& thb, int from, int lowest) : thb_(thb), from_(from), lowest_(lowest) {}
  int ItemCount() override { return lowest_; }
  void Repaint(int target) override {
    OpenDialog(thb_, ScreenRowOfLine(thb_, target) - 1, kMarkerColumn, kMarkerHeight, kMarkerWidth,
               kMoveMarkerWindow);
    thb_.windows.WriteInWindow(1, 1, text_);
  }
  BarKeyPress ReadKey() override { return ReadEditorBarKey(thb_.console); }
  void AfterKey(int target, uint8_t, bool) override {
    thb_.windows.CloseWindow();
    // On the line just below its own, the line would not move: the text stays as it was.
    if (target == from_) text_ = kMoveHerePrompt;
    // With from_ 5, target 7 brings the insert text, and going back up to 6 keeps it; only target
    // 5 restores the first text. The change shows at the next Repaint.
    if (target < from_ || target > from_ + 1) text_ = kInsertBeforePrompt;
  }

 private:
  Thb& thb_;
  int from_;
  int lowest_;
  // The pick starts on the line's own place, hence this first text. A view is enough because both
  // prompts are constants.
  std::string_view text_ = kMoveHerePrompt;
};

}  // namespace

std::optional<int> ChooseMoveTarget(Thb& thb, int subject, int from, int lines) {
  const SubjectDefinition& definition = thb.table.definitions.subject(subject);
  // The target goes no further down than the end of the list.
  int lowest = lines;
  for (int line = from + 1; line <= lines; ++line) {
    if (FieldTypeOf(definition.field(line).type) == FieldType::kNone) {
      lowest = line;
      break;
    }
  }
  // Matters only when from lies beyond lines: the starting target must not exceed the item count.
  lowest = std::max(lowest, from);
  MoveMarkerView view(thb, from, lowest);
  int target = from;
  const BarPickEnd end = RunBarPick(view, kMoveMarkerPick, target);
  // Enter without moving gives from itself, while Esc gives nothing; the editor turns that into
  // the line's own number before it calls MoveDefinition.
  if (end.code == editor_key::kEsc) return std::nullopt;
  return target;
}

// Unlike the formula and number dialogs, this one stores nothing: the text goes back to the
// caller, and Esc discards it.
std::optional<std::string> TitleDialog(Thb& thb) {
  const WindowDescriptor& editor = thb.descriptor(kDataDefaultsWindow);
  OpenDialog(thb, editor.top + kTitleDialogRowsDown, editor.left + kTitleDialogColumnsRight,
             kTitleDialogHeight, kTitleDialogWidth, kTitleDialogWindow);
  thb.windows.WriteTitle(Windows::kTitleTop, kTitleCentred,
                         thb.descriptor(kChoiceWindow).title_attr, kTitleDialogTitle);
  FieldArgs args;
  args.mode = kEnterMode;
  args.type = static_cast<uint8_t>(FieldType::kText);
  args.row = 0;
  args.column = kTitleEntryColumn;
  args.length = kTitleEntryWidth;
  args.value = std::string(kTitleEntryWidth, ' ');
  std::string typed = TextField(thb, args);
  thb.windows.CloseWindow();
  if (EndedWithEsc(thb)) return std::nullopt;
  return typed;
}

}  // namespace thb
