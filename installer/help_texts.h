// The installer's help: 107 lines of text of up to 50 characters, and the 19 help topics, each
// a range of those lines, shown one line per row in the " Help " window. The texts are the
// system's own and are kept as they stand ("WECOME", "ALtF"); topics 11, 15 and 16 are blank.
// Data, handed to the menu system at start.
#pragma once

#include <array>
#include <string_view>

namespace thb {

inline constexpr int kInstallerHelpLineCount = 107;
// Sets the extent of the topic table in the same way. A row left out at the end would become {0,
// 0}, which is no valid range because lines count from 1.
inline constexpr int kInstallerHelpTopicCount = 19;

// Help line n (1..107) at index n - 1.
// clang-format off
inline constexpr std::array<std::string_view, kInstallerHelpLineCount> kInstallerHelpLines = {
    /*   1 */ "Move cursor and press return OR type a command",
    /*   2 */ "letter.  ESC to return to the Work window.",
    /*   3 */ "             WECOME TO THBInst",
    /*   4 */ "This program initializes and modifies the THB",
    /*   5 */ "environment.  With THBInst you will create the",
    /*   6 */ "data file used by the THB program.  You may also",
    /*   7 */ "modify the Choice menu system and change the",
    /*   8 */ "default printer control codes.  Help windows",
    /*   9 */ "similar to this one are available throughout",
    /*  10 */ "the system.",
    /*  11 */ " INSTALL SYSTEM ON A FLOPPY DRIVE",
    /*  12 */ "The files required to run the system are:",
    /*  13 */ " THB.EXE and THBTABLE.FIL. The THB.EXE file",
    /*  14 */ "is on the distribution diskette.  The other",
    /*  15 */ "file, THBTABLE.FIL is created by this program.",
    /*  16 */ "Copy THB.EXE and THBINST.EXE to the working",
    /*  17 */ "diskette. With the working diskette in the",
    /*  18 */ "default drive, run THBINST. Select Files (AltF)",
    /*  19 */ "and Create a new file. You may erase THBINST",
    /*  20 */ "after you have created THBTABLE.FIL.",
    /*  21 */ " INSTALL SYSTEM ON A HARD DRIVE",
    /*  22 */ "The THB system functions best when run from",
    /*  23 */ " a hard drive. To maintain the THB files",
    /*  24 */ "separate from other files it is recommended",
    /*  25 */ "that you also maintain them in a separate",
    /*  26 */ "directory.  See instruction page (Alt-3)",
    /*  27 */ "for detailed instructions. After you copy",
    /*  28 */ "the THB file to your disk, run THBINST and ",
    /*  29 */ "Create a new file.(ALtF-C) You may erase",
    /*  30 */ "THBINST after you have created THBTABLE.FIL.",
    /*  31 */ " INSTALLING/MODIFYING THB",
    /*  32 */ "Follow the instructions for installing THB on the",
    /*  33 */ "drive type of your choice. After installation you",
    /*  34 */ "may execute this program whenever you need to make",
    /*  35 */ "modifications to the Choice menus or Printer def-",
    /*  36 */ "aults, or to recreate the data file. Once you have",
    /*  37 */ "created a data file BE SURE the first operation",
    /*  38 */ "you perform is to load it (ALtF-U) before using",
    /*  39 */ "the other features or you may lose your data.",
    /*  40 */ "When you select the Update option, the install",
    /*  41 */ "program will search the default directory for",
    /*  42 */ "the file \"THBTABLE.FIL\". If the file is found",
    /*  43 */ "it will be searched for the current parameters.",
    /*  44 */ "If neither is found you will receive an error",
    /*  45 */ "message and given the choice of aborting or",
    /*  46 */ "transferring to the second choice which creates",
    /*  47 */ "a new \"THBTABLE.FIL\".  When either of the choices",
    /*  48 */ "completes you are returned to the main menu",
    /*  49 */ "Add a new choice menu (12 menus max.",
    /*  50 */ "Delete an existing menu",
    /*  51 */ "Modify an existing menu",
    /*  52 */ "  ** CAUTION **",
    /*  53 */ "Changing these menus when you have existing",
    /*  54 */ "data using choice menus may require you to",
    /*  55 */ "1: rekey those fields using the menus, and/or",
    /*  56 */ "2: reset your system defaults for those subjects",
    /*  57 */ "   using the menus.",
    /*  58 */ "   ADD A NEW CHOICE MENU",
    /*  59 */ "Enter a unique title of the new choice menu.",
    /*  60 */ "Then enter from 1 to 12 entries.  You may",
    /*  61 */ "enter any displayable keyboard character.",
    /*  62 */ "  When you are finished hit the Esc key.",
    /*  63 */ "   DELETE A CHOICE MENU",
    /*  64 */ "Select one of the available menus and hit",
    /*  65 */ "the <Enter> key.     ** CAUTION **          ",
    /*  66 */ "If you have data in your file and you delete a",
    /*  67 */ "menu you may have to reset your system defaults.",
    /*  68 */ "   MODIFY A CHOICE MENU",
    /*  69 */ "Select one of the available menus and hit",
    /*  70 */ "the <Enter> key.  You may change the menu",
    /*  71 */ "title or any of the entries. ** CAUTION **",
    /*  72 */ "If you have data you may have to rekey some",
    /*  73 */ "of your data which uses the choice menu.",
    /*  74 */ "",
    /*  75 */ "",
    /*  76 */ "The Choice Menu name should be unique. The system",
    /*  77 */ "does not check it against the other names.  It may",
    /*  78 */ "be composed of any displayable character.  After",
    /*  79 */ "keying the menu name hit  <Enter> to  proceed to",
    /*  80 */ "entering  the  individual  Choice  Menu  entries.",
    /*  81 */ "Hit  <Esc>  when  finished.",
    /*  82 */ "Each  Choice  Menu  entry should  be unique.  The",
    /*  83 */ "system does not  check it against the other names.",
    /*  84 */ "It may be  composed of any  displayable character.",
    /*  85 */ "Hit <Enter> after keying  each entry to proceed to",
    /*  86 */ "the next entry. You may also use the arrow keys to",
    /*  87 */ "move around.      Hit  <Esc>  when  finished.",
    /*  88 */ "A record whose choice is blank shows entry 1,",
    /*  89 */ "which is why the default menus leave it blank.",
    /*  90 */ "The default printer control codes are for an ",
    /*  91 */ "Epson MX/FX model printer.  Consult your printer",
    /*  92 */ "manual to change any of the defaults to your",
    /*  93 */ "code. When entering an Esc character use the left",
    /*  94 */ "bracket [. When entering any control code with a",
    /*  95 */ "non-displayable symbol, enter the 3 digit decimal",
    /*  96 */ "number instead. If your printer does not support",
    /*  97 */ "any of the functions just enter a zero.",
    /*  98 */ "",
    /*  99 */ "",
    /* 100 */ "",
    /* 101 */ "",
    /* 102 */ "The directory you entered is not a valid",
    /* 103 */ "DOS directory. Refer to your DOS manual.",
    /* 104 */ "You must enter (Y)es or (N)o in answer to",
    /* 105 */ "this question.",
    /* 106 */ "Select S to stay in program",
    /* 107 */ "   or Q to Quit",
};
// clang-format on

struct HelpTopicLines {
  int first;
  // Included in the topic, so its length is last - first + 1: {100, 101} gives two lines.
  int last;
};

// Topic t (1..19) at index t - 1.
inline constexpr std::array<HelpTopicLines, kInstallerHelpTopicCount> kInstallerHelpTopics = {{
    {1, 2},      // 1: the menu bar
    {3, 10},     // 2: the banner
    {11, 20},    // 3: the floppy drive, the master-diskette drive
    {21, 30},    // 4: the hard drive, the working-copy drive
    {31, 39},    // 5: the instructions
    {40, 48},    // 6: the Files menu
    {49, 57},    // 7: the Choice-Menus menu
    {58, 62},    // 8: the " Menus " list while adding
    {68, 73},    // 9: the " Menus " list while modifying
    {63, 67},    // 10: the " Menus " list while deleting
    {74, 75},    // 11: blank
    {76, 81},    // 12: the menu name
    {82, 89},    // 13: the entries
    {90, 97},    // 14: the printer codes
    {98, 99},    // 15: blank
    {100, 101},  // 16: blank
    {102, 103},  // 17: the directory
    {104, 105},  // 18: the copy answer
    {106, 107},  // 19: the Quit menu
}};

// Topics by the place they belong to.
inline constexpr int kHelpMenuBar = 1;
// These constants are topic numbers, not indexes: 2 is the row at index 1, {3, 10}. DeclareTexts
// adds the same 1 when it hands the rows to the menu system, so a row moved in the table needs its
// constant changed too.
inline constexpr int kHelpBanner = 2;
// Ten lines, 11 to 20. The topic also serves the master-diskette drive field, so its wording has
// to suit both places.
inline constexpr int kHelpFloppy = 3;
inline constexpr int kHelpHardDrive = 4;
inline constexpr int kHelpInstructions = 5;
inline constexpr int kHelpFilesMenu = 6;
inline constexpr int kHelpChoiceMenus = 7;
inline constexpr int kHelpMenusAdding = 8;
// Topic numbers and line order cross here: modifying is topic 9 but has the later lines, 68 to 73.
inline constexpr int kHelpMenusModifying = 9;
// Deleting is topic 10 with the earlier lines, 63 to 67. Putting the rows in line order without
// swapping these two constants would show the wrong caution.
inline constexpr int kHelpMenusDeleting = 10;
inline constexpr int kHelpMenuName = 12;
inline constexpr int kHelpMenuEntries = 13;
inline constexpr int kHelpPrinter = 14;
inline constexpr int kHelpDirectory = 17;
inline constexpr int kHelpCopyAnswer = 18;
// The last topic, equal to kInstallerHelpTopicCount; a topic added behind it needs that count
// raised first.
inline constexpr int kHelpQuitMenu = 19;

}  // namespace thb
