// The installer's form-field table: fields 1 to 4 of the hard-disk form, 5 to 17 of the
// choice-menu form, 18 to 28 of the printer form and 29 of the window of a failed write, each bound
// to the value it edits in the installer's state, with its place, width, help topic, status line
// and check. Every field is drawn in the attribute pair 48 (shown) and 94 (being edited).
#pragma once

#include <cstdint>

namespace thb {

struct Thbinst;

inline constexpr int kMasterDriveField = 1;
inline constexpr int kWorkingDriveField = 2;
inline constexpr int kDirectoryField = 3;
inline constexpr int kCopyAnswerField = 4;
inline constexpr int kMenuNameField = 5;
inline constexpr int kFirstEntryField = 6;
inline constexpr int kLastEntryField = 17;
inline constexpr int kLinesPerPageField = 18;
inline constexpr int kCharsPerLineField = 19;
inline constexpr int kFirstCodeField = 20;
inline constexpr int kLastCodeField = 28;
// The directory a table file that could not be written is saved in instead, typed in the window
// of the failed write.
inline constexpr int kSaveDirectoryField = 29;

inline constexpr uint8_t kFieldAttr = 48;
inline constexpr uint8_t kFieldEditAttr = 94;

// Declares fields 1 to 29 and the form messages 1 to 5.
void DeclareFormFields(Thbinst& thbinst);

// Draws field 1 into the floppy window and fields 1 to 4 into the hard-drive window.
void ShowWorkWindowFields(Thbinst& thbinst);

}  // namespace thb
