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

// From the title screen: the main menu, then Household Inventory (its third line), shown with
// its counter.
void OpenHouseholdInventory(TmuxSession& tmux);

// In Household Inventory's data window: F2, the room and the item, Enter through the other
// fields, and Esc once the record is stored and a blank one is in hand (never sooner, so that
// it cannot run into the keys after it as one sequence); waits until adding has ended, on a
// subject that had no records.
void AddHouseholdRecords(TmuxSession& tmux,
                         std::initializer_list<std::pair<std::string, std::string>> records);

// The shell is back with its terminal as it was: the exit line shown, normal screen, cursor
// shown, cooked mode.
void ExpectRestored(TmuxSession& tmux, std::string_view exit_line);

}  // namespace thb::tty
