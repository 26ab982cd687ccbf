// The small windows of the data-definition editor and of the System Defaults menu: the formula,
// accumulate and subtotal dialogs, the numeric check's warning, the editor's help window, the
// marker that chooses where a line moves to, and the title dialog of a subject. Each opens its
// window, runs its entries through the input editor, closes it again and leaves the key that
// ended the last entry in the editor state's last entry key.
#pragma once

#include <optional>
#include <string>

namespace thb {

struct Thb;

// The dialogs' own window numbers, above those of the window set-up and the message box.
inline constexpr int kDefinitionDialogWindow = 15;
inline constexpr int kMoveMarkerWindow = 16;
inline constexpr int kNumericCheckWindow = 17;
inline constexpr int kTitleDialogWindow = 18;

inline constexpr std::string_view kFormulaPrompt = "Enter formula:   ";
inline constexpr std::string_view kAccumulatePrompt = "Enter field number to accumulate    ";
inline constexpr std::string_view kBreakPrompt = "Enter field number to Break on      ";
inline constexpr std::string_view kSubtotalPrompt = "Enter field number to sub-total     ";
inline constexpr std::string_view kMoveHerePrompt = "<-- Position to insert point - use arrow keys";
inline constexpr std::string_view kInsertBeforePrompt =
    "<-- Insert before this field - hit enter key ";
inline constexpr std::string_view kEditorHelpTitle = "[ Change Data Definitions ]";
inline constexpr std::string_view kTitleDialogTitle = "Enter new subject title";

// The formula of line `line`: its slot (found by the line, or the first free one taken), its
// number in the length byte, its text edited. When all 24 slots are taken the beep sounds, the
// length byte becomes 0 (no formula) and false comes back.
bool FormulaDialog(Thb& thb, int subject, int line);

// The accumulated field of an accumulator, and the break and sub-totalled fields of a subtotal;
// then the numeric check.
void AccumulateDialog(Thb& thb, int subject, int line);
void SubtotalDialog(Thb& thb, int subject, int line);

// Warns, with the beep, when the field an accumulator or subtotal sums is not a number or dollar
// field (or is no field at all); the number is kept.
void NumericCheck(Thb& thb, int subject, int line);

// The editor's help window; any key closes it.
void EditorHelp(Thb& thb);

// Lets the user choose where line `from` goes: the line it is to stand before, or nothing on Esc.
std::optional<int> ChooseMoveTarget(Thb& thb, int subject, int from, int lines);

// A subject's new title, typed into a blank entry of 36: the text as typed, or nothing on Esc.
std::optional<std::string> TitleDialog(Thb& thb);

}  // namespace thb
