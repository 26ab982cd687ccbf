// The list windows of thb drawn from the window set-up: the main subject menu, the System
// Defaults menu, the subject pick list, the choice-name and choice-entry lists, and the bare data
// window and data defaults frame. Each opens its window, fills it and leaves it open and current;
// the caller runs the pick over it and closes it.
//
// The menus size themselves from the subjects in use: the height and width they compute are
// stored in their window descriptor and so go into the table file with the window set-up, as the
// system has always done.
#pragma once

#include <span>
#include <string_view>

#include "table/choice_table.h"
#include "table/window_descriptor.h"

namespace thb {

struct Thb;

inline constexpr std::string_view kSystemDefaultsLine = "System Defaults";
inline constexpr std::string_view kExitToDosLine = "exit to DOS";
inline constexpr std::string_view kDeleteSubjectLine = "Delete a Subject ";
inline constexpr std::string_view kRenameSubjectLine = "Rename a Subject ";
inline constexpr std::string_view kAddSubjectLine = "Add a new Subject";
inline constexpr std::string_view kChoiceNamesTitle = "Choice Names";
inline constexpr std::string_view kDataDefaultsTitle = "[ Data Defaults ]";

// The number of subjects in use: the slots from 0 up to the first free one.
int SubjectsInUse(const Thb& thb);

// The main menu (window 2): the subject titles, "System Defaults", "exit to DOS". Leaves the
// subject count n in the descriptor's height byte; the window is n + 4 rows high.
void DrawMainMenu(Thb& thb);

// The System Defaults menu (descriptor 10, window 2): the subject titles, then "Delete a
// Subject", "Rename a Subject" and, while a subject slot is free, "Add a new Subject". Returns
// whether adding a subject is possible.
bool DrawSystemDefaultsMenu(Thb& thb);

// The subject pick list (descriptor 9, window 2): the subject titles.
void DrawSubjectPickList(Thb& thb);

// The choice names (descriptor 6, window 6): "A. " and the name of each menu in use.
void DrawChoiceNames(Thb& thb);

// One choice menu's entries (descriptor 6, window 6) under its name: code, ". ", text.
void DrawChoiceEntries(Thb& thb, std::string_view menu_name, std::span<const ChoiceEntry> entries);

// The data window (descriptor 3, window 3), empty.
void OpenDataWindow(Thb& thb);

// The data defaults frame (descriptor 8, window 8) with "[ Data Defaults ]" on its bottom frame
// line and legend 4.
void OpenDataDefaults(Thb& thb);

}  // namespace thb
