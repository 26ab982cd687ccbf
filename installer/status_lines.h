// The installer's texts for the menu system: the fifteen status lines shown on the bottom row,
// the five messages of its entry forms, and the messages of its own steps. The arrows in status
// lines 2, 4 and 5 are the PC characters 24 to 27, given by code. Data, handed over at start.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace thb {

inline constexpr int kInstallerStatusLineCount = 15;

// Status line n (1..15) at index n - 1.
inline const std::array<std::string, kInstallerStatusLineCount>& InstallerStatusLines() {
  static const std::array<std::string, kInstallerStatusLineCount> kLines = {
      " F1-help  F2-pull  F10-top",
      std::string(" F1-help  F2-pop   LTR-cmd  ESC-return          ") + "\x1b\x1a" +
          " hilight            CR-select",
      // 89 characters long as first written, it lost "X-Exit" beyond the row's 80 columns: its run
      // of blanks is ten shorter, so it ends in column 79 like lines 2, 4 and 5.
      " Alt: F-Files  C-Choice Menus  P-Printer Defaults                        X-Exit",
      std::string(" F1-help  F2-pop   LTR-cmd  ESC-return                    ") + "\x18\x19" +
          "-hilight  CR-select",
      std::string(" F1-help  F2-pop   LTR-cmd  ESC-return          ") + "\x1b\x1a" + " menus  " +
          "\x18\x19" + "-hilight  CR-select",
      " F1-help  F2-pop   F10-top  ESC-restore                               CR-enter",
      " F1-help  F2-pull  F10-top  ESC-restore                               CR-enter",
      " F1-help  F2-pull  F10-top                                            CR-edit",
      " F1-return         LTR-cmd  ESC-return",
      " Processing ...",
      " Reading Files ...",
      " Add a Choice Menu ...",
      " Modify a Choice Menu ...",
      " Delete a Choice Menu ...",
      " \"THBTABLE.FIL\" was not found......",
  };
  return kLines;
}

// Status lines by their use.
inline constexpr int kStatusWorkWindow = 1;
inline constexpr int kStatusBar = 2;
inline constexpr int kStatusAltHeld = 3;
inline constexpr int kStatusCopy = 4;  // replaced by the copy's messages
inline constexpr int kStatusPullDown = 5;
inline constexpr int kStatusFormField = 7;
inline constexpr int kStatusHelp = 9;
inline constexpr int kStatusReadingFiles = 11;
inline constexpr int kStatusAddMenu = 12;
inline constexpr int kStatusModifyMenu = 13;
inline constexpr int kStatusDeleteMenu = 14;
inline constexpr int kStatusFileNotFound = 15;
// Set when a failed write of the table file asks for another directory.
inline constexpr int kStatusSaveDirectory = 16;

// The form-field entry's messages 1..5, at index n - 1.
inline constexpr std::array<std::string_view, 5> kInstallerFormMessages = {
    " Invalid entry.             ESC-acknowledge", " Invalid path.  Use [d:][path].  Press ESC.",
    " Range: <=4.0e12            ESC-acknowledge", " \"?\" not allowed            ESC-acknowledge",
    " At least 3 chars required. ESC-acknowledge",
};
inline constexpr int kInvalidEntryFormMessage = 1;
// The message number the installer's own steps and checks put their text under.
inline constexpr int kPendingMessage = 6;

inline constexpr std::string_view kFileNotFoundMessage =
    "THBTABLE.FIL file not found......Esc acknowledge";
// "Update existing file" on a file of that name that is no table (within the message line's
// sixty characters).
inline constexpr std::string_view kFileDamagedMessage =
    "THBTABLE.FIL is damaged......Esc acknowledge";
inline constexpr std::string_view kFileNotRegularMessage =
    "THBTABLE.FIL is not a regular file......Esc acknowledge";
inline constexpr std::string_view kInvalidSelectionMessage =
    "Invalid selection    ----  Esc acknowledge";
inline constexpr std::string_view kDeleteQuestion =
    "Are you sure you want to delete this menu ---- [Y/N]";
inline constexpr std::string_view kUnableToCreatePath =
    "Unable to create the path......Esc acknowledge";
inline constexpr std::string_view kBeingLoaded = " being loaded.....";
// What "Create new file" did: a new table in memory, written when the run ends; after an update
// the loaded table, which goes on with its records.
inline constexpr std::string_view kNewFileMade =
    " New THBTABLE.FIL made: the default subjects, no records; it is written at Quit";
inline constexpr std::string_view kLoadedFileKept =
    " THBTABLE.FIL as loaded goes on, with its records; it is written at Quit";
// Refusals the choice-menu editor gives where the table has no room.
inline constexpr std::string_view kAllMenusInUse = "All 12 menus are in use......Esc acknowledge";
inline constexpr std::string_view kNoRoomForEntries =
    "Too few free entries; not stored......Esc acknowledge";
// The copy could not be made: "Unable to copy " and the program file's name.
inline constexpr std::string_view kUnableToCopy = "Unable to copy ";
inline constexpr std::string_view kUnableToCopyEnd = "......Esc acknowledge";

}  // namespace thb
