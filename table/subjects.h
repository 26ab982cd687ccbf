// Subjects: adding, renaming and deleting the subject slots of a table in memory. The subjects
// in use fill the slots from 0 without a gap; a deleted subject's followers move down one slot
// with their records, definitions, routines and formula slots, so that every list of subjects
// still stops at the first free slot.
// Pure: nothing here draws or reads a key; the System Defaults menu asks the user.
#pragma once

#include <optional>
#include <string_view>

#include "table/table_state.h"

namespace thb {

// The number of subjects in use: the slots from 0 up to the first free one.
int SubjectsInUse(const TableDefinitions& definitions);

// Puts a new subject in use in the first free slot, titled `title` (SetSubjectTitle), with 18
// blank fields of the text routine and an empty record list. Nothing when all 18 are in use.
std::optional<int> AddSubject(TableState& state, std::string_view title);

// The subject's title becomes the typed text without its trailing blanks, cut to 40 characters.
void SetSubjectTitle(TableState& state, int subject, std::string_view typed);

// Deletes the subject in use at `subject` at once: its records and its formula slots are freed,
// the subjects behind it move down one slot (their records and formula slots carry the new
// index) and the slot they leave is cleared. Sets records-changed.
void DeleteSubject(TableState& state, int subject);

}  // namespace thb
