// The help texts of thb: the eleven help titles and the sixteen help topics of ten lines each.
//
// The texts are the program's constant data; every line is exactly 40 characters, padded with
// blanks, so a topic always covers the same cells of the help window. Some first lines read
// oddly (topic 11 speaks of the fund type window under the title "[ Exit to System ]", topic 7 of
// "theTHB"): they are the system's own and are kept as they stand.
#pragma once

#include <array>
#include <string_view>

namespace thb {

struct Thb;

inline constexpr int kHelpTopicCount = 16;
inline constexpr int kHelpTitleCount = 11;  // topics 12 to 16 have no title
inline constexpr int kHelpLinesPerTopic = 10;
inline constexpr size_t kHelpLineWidth = 40;
inline constexpr size_t kHelpTitleWidth = 24;

using HelpTopicText = std::array<std::string_view, kHelpLinesPerTopic>;

// Help titles 1..11, at index t - 1.
inline constexpr std::array<std::string_view, kHelpTitleCount> kHelpTitles = {
    "[ Command Summary ]", "[ Input Editor ]",    "[ Main Menu ]",     "[ Data Window ]",
    "[ Printing ]",        "[ System Defaults ]", "[ Data Types ]",    "[ Screen Positions ]",
    "[ Print Positions ]", "[ T.H.B. ]",          "[ Exit to System ]"};

// Help topics 1..16, at index t - 1.
// clang-format off
inline constexpr std::array<HelpTopicText, kHelpTopicCount> kHelpScreens = {{
    // 1 [ Command Summary ]
    {{"  F9      The record's papers, pictures.",
      "  F1 Show current help screen.          ",
      "  F2,Ins. Add a new record.             ",
      "  F4,CR   Modify the current record.    ",
      "  F6,Del. Delete the current record.    ",
      "  F8, ^P  Print the records.            ",
      "  F10,Esc Exit back to the Main Menu.   ",
      "  F7      Undo an add, change, delete.  ",
      "  F5      List the records in rows.     ",
      "  F3,^F   Find a record; Shift-F3 next. "}},
    // 2 [ Input Editor ]
    {{"Use this editor just like you would a   ",
      "typewriter, always inserting. Backspace ",
      "and Del erase; Left, Right, Home, End   ",
      "move. Numbers flow in from the right: 99",
      "is 0.99 in a dollar field. A point marks",
      "the cents: 1500.5 is 1,500.50; a value  ",
      "too long for the field beeps. Enter     ",
      "takes the field, Shift-Tab goes back.   ",
      "Esc clears what you typed; then Esc     ",
      "cancels it all.                         "}},
    // 3 [ Main Menu ]
    {{"This is the Main Subject Menu. From here",
      "you choose the subject you want to work ",
      "with. Move the bar with the Up and Down ",
      "arrow keys, Home and End, then press    ",
      "Enter to open the data window of that   ",
      "subject. \"System Defaults\" lets you     ",
      "change the subjects and their layouts.  ",
      "\"exit to DOS\" saves any changes and     ",
      "ends the program. Esc returns to the    ",
      "title screen.                           "}},
    // 4 [ Data Window ]
    {{"You are currently in display mode in a  ",
      "data window. Up/Down: previous and next ",
      "record; Home/End: first and last. F2 or ",
      "Ins adds, F4 or Enter changes the record",
      "shown, F6 or Del deletes it. F3 or      ",
      "Ctrl-F finds a text, Shift-F3 the next. ",
      "While you enter a record, Enter goes on ",
      "to the next field, Shift-Tab back. F8   ",
      "prints, F10 or Esc goes back to the Main",
      "Menu.                                   "}},
    // 5 [ Printing ]
    {{"The print menu prints the records of    ",
      "this subject on the printer (LPT1:).    ",
      "\"Print\" prints every record of the      ",
      "subject as a form, several to a page.   ",
      "\"Blank Form\" prints as many empty forms ",
      "as you ask for. \"Quit\" returns to the   ",
      "data window. Move with Up and Down and  ",
      "press Enter, or type P, B or Q. Make    ",
      "sure the printer is on line and has     ",
      "paper before you start.                 "}},
    // 6 [ System Defaults ]
    {{"This is the system default window. From ",
      "here you change the subjects of the     ",
      "system. Pick a subject to change the    ",
      "fields of its records: their titles,    ",
      "types, lengths and their places on the  ",
      "screen and on the printed form. You can ",
      "also delete a subject, rename one, or   ",
      "add a new subject while there is room   ",
      "for it. Esc returns to the Main Menu.   ",
      "                                        "}},
    // 7 [ Data Types ]
    {{"The 13 data types in theTHB system are: ",
      "  text       letters, digits, signs     ",
      "  date       mm/dd/yy, or month mmyy    ",
      "  number     whole numbers              ",
      "  dollar     dollars and cents          ",
      "  phone      (###) ###-####             ",
      "  choice     one entry of a choice menu ",
      "  formula    computed from other fields ",
      "  subtotal, accumulator  sums of a field",
      "  none       ends the list of fields    "}},
    // 8 [ Screen Positions ]
    {{"Screen positions are entered as rows and",
      "columns inside the data window. Rows    ",
      "run from 1 to 19 and columns from 1 to  ",
      "78. The position is where the title of  ",
      "the field begins; the value follows one ",
      "blank after the title. Make sure the    ",
      "title and the value fit on the row and  ",
      "do not cover another field.             ",
      "                                        ",
      "                                        "}},
    // 9 [ Print Positions ]
    {{"Print positions are entered as lines and",
      "columns of the printed form. The line   ",
      "counts from the top of the form and the ",
      "column from the left edge of the paper. ",
      "The title of the field is printed at    ",
      "that place with the value after it. A   ",
      "form must fit within the lines per page ",
      "and the characters per line set up for  ",
      "your printer.                           ",
      "                                        "}},
    // 10 [ T.H.B. ]
    {{"Welcome to the Tallyvane Holdings Book. ",
      "THB keeps the records of your           ",
      "belongings and holdings: insurance,     ",
      "valuables, inventory, credit cards,     ",
      "investments and more, each subject in   ",
      "its own window.                         ",
      "                                        ",
      "Hit Enter to access the main system menu",
      "then use the arrow keys to move the bar ",
      "and Enter to choose a subject.          "}},
    // 11 [ Exit to System ]
    {{"The fund type window allows you to      ",
      "choose the kind of fund of an           ",
      "investment: Bond Fund, Cert of Deposit, ",
      "Mutual Fund, Money Market or Stock, or  ",
      "a blank when none applies. Move the bar ",
      "with the Up and Down arrow keys and     ",
      "press Enter to take the entry shown.    ",
      "Esc leaves the field as it was.         ",
      "                                        ",
      "                                        "}},
    // 12
    {{"The IRA/Keogh window allows you to      ",
      "mark an investment as held in a Keogh   ",
      "Fund or an IRA Fund, or to leave it     ",
      "blank when it is neither. Move the bar  ",
      "with the Up and Down arrow keys and     ",
      "press Enter to take the entry shown.    ",
      "Esc leaves the field as it was.         ",
      "                                        ",
      "                                        ",
      "                                        "}},
    // 13
    {{"The frequency window allows you to      ",
      "choose how often a payment or a         ",
      "dividend falls due: None, Daily,        ",
      "Weekly, Monthly, Quarterly, Semi-annual,",
      "Annual or Other. Move the bar with the  ",
      "Up and Down arrow keys and press Enter  ",
      "to take the entry shown. Esc leaves the ",
      "field as it was.                        ",
      "                                        ",
      "                                        "}},
    // 14
    {{"The accumulator/Break field allow you to",
      "total a number or dollar field. An      ",
      "accumulator adds the field over all the ",
      "records of the subject. A subtotal adds ",
      "it over the records that share the same ",
      "value in the break field, and starts    ",
      "again when that value changes. Give the ",
      "number of the field to be totalled, and ",
      "for a subtotal the number of the break  ",
      "field.                                  "}},
    // 15
    {{"The formula field allows you to enter a ",
      "calculation made from other fields of   ",
      "the record. You may add (+), subtract   ",
      "(-), multiply (*) and divide (/), and   ",
      "group with parentheses. Fields are      ",
      "written F1, F2 and so on by their       ",
      "number; numbers are written as usual.   ",
      "Example:                                ",
      " F1+10*(F4/(F4*7))                      ",
      "An error in a formula shows 0.00.       "}},
    // 16
    {{"Help Window 15                          ",
      "                                        ",
      "                                        ",
      "                                        ",
      "                                        ",
      "                                        ",
      "                                        ",
      "                                        ",
      "                                        ",
      "                                        "}},

}};
// clang-format on

namespace help_detail {
constexpr bool EveryLineIsFullWidth() {
  for (const auto& topic : kHelpScreens)
    for (std::string_view line : topic)
      if (line.size() != kHelpLineWidth) return false;
  return true;
}
constexpr bool EveryTitleFits() {
  for (std::string_view title : kHelpTitles)
    if (title.size() > kHelpTitleWidth) return false;
  return true;
}
}  // namespace help_detail
static_assert(help_detail::EveryLineIsFullWidth(), "help lines are always 40 characters");
static_assert(help_detail::EveryTitleFits(), "help titles are string[24]");

// Help topics the main menu and the data window ask for.
inline constexpr int kHelpDataWindow = 1;
inline constexpr int kHelpInputEditor = 2;
inline constexpr int kHelpMainMenu = 3;
inline constexpr int kHelpPrinting = 5;
inline constexpr int kHelpTitleScreen = 10;

}  // namespace thb
