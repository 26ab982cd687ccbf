// Steps the real-terminal tests share: a table file made by thbtool, thb started in the tmux
// session, a Household Inventory record added with the keys a user presses, and the check that
// the shell got its terminal back as it was.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "tests/tty/tmux_session.h"

namespace thb::tty {

// `thbtool init DIR`: the default table, no records.
void MakeTable(const std::string& dir);

// Types `thb` (and an echo of its exit status) at the shell and waits for its screen.
void StartThb(TmuxSession& tmux);

// A row of the screen starts with `text` (the shell's echo of an exit status, say, where the
// command line that asked for it starts with the prompt).
Proof ShowsLine(std::string text);

// From the title screen: the main menu, then Household Inventory (its third line), shown with
// its counter.
void OpenHouseholdInventory(TmuxSession& tmux);

// In Household Inventory's data window of a subject that had no records: F2, then for each
// record the room and the item (items all different), shown, and Enter through the other fields
// until the counter counts it; then Esc, and adding has ended when the cursor is gone and a
// stored record is shown.
void AddHouseholdRecords(TmuxSession& tmux,
                         std::initializer_list<std::pair<std::string, std::string>> records);

// The shell is back with its terminal as it was: the program ended, its exit line (a row
// starting with `exit_line`) shown, normal screen, cursor shown, cooked mode.
void ExpectRestored(TmuxSession& tmux, std::string_view exit_line);

}  // namespace thb::tty
