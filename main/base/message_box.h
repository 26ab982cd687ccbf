// The message box of thb: a small window near the bottom of the screen with one of the fixed
// messages and "Hit any key to continue", in the message colour of the window it speaks for. It
// waits for one key and closes again.
#pragma once

#include <array>
#include <initializer_list>
#include <string_view>

namespace thb {

struct Thb;

inline constexpr int kMessageBoxWindowNumber = 14;

// Message numbers.
inline constexpr int kMessageRecordTooLarge = 0;
inline constexpr int kMessageNoRecordsToPrint = 1;
inline constexpr int kMessageTableFileNotFound = 2;

inline constexpr std::array<std::string_view, 3> kMessages = {
    "Record size larger than 254", "No records to print", "THBTABLE.FIL not found"};
inline constexpr std::string_view kHitAnyKey = "Hit any key to continue";

// Shows message m (0..2; any other number shows only "Hit any key to continue") on behalf of
// window descriptor w (1..13) and waits for a key.
void MessageBox(Thb& thb, int window, int message);

// The same box with a text of its own in place of a fixed message.
void MessageBox(Thb& thb, int window, std::string_view text);

// The same box for a message of the program's own making (a printer that failed, say): its lines,
// then "Hit any key to continue", in a box as wide as the longest line needs (at least 40
// columns, at most the screen less a column each side; longer lines are cut).
void MessageBoxLines(Thb& thb, int window, std::initializer_list<std::string_view> lines);

// The same box with a last line naming the answers in place of "Hit any key to continue": waits
// until a key of `answers` comes (letters in either case, upper-cased here; Enter and Esc as
// their codes) and returns it; any other key beeps.
char MessageBoxChoice(Thb& thb, int window, std::initializer_list<std::string_view> lines,
                      std::string_view answers_line, std::string_view answers);

}  // namespace thb
