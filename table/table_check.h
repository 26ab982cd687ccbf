// Checks of a loaded table against the invariants the programs keep: the field layout of each
// subject and the length bytes of every text. They only look; nothing is changed. Used by
// `thbtool check`, and by tests that build layouts.
#pragma once

#include <string>
#include <vector>

#include "table/subject_definition.h"
#include "table/table_state.h"

namespace thb {

// Where one subject's fields break the layout: defined fields from 1 upwards without gaps, the
// data fields end to end from position 1 to at most 254, sequence numbers equal to the field
// numbers, fixed lengths where the type fixes them, known type codes.
std::vector<std::string> FindLayoutProblems(const SubjectDefinition& subject);

// Subjects in use behind a free slot: THB's menus stop at the first free slot, so such a
// subject and its records can never be reached.
std::vector<std::string> FindSubjectGaps(const TableDefinitions& definitions);

// Numbers the programs never store: a free flag other than 0 (in use) and 1 (free), a formula
// field naming a slot beyond the 24, a choice field naming a menu beyond the 12.
std::vector<std::string> FindNumbersOutOfRange(const TableDefinitions& definitions);

// Every text whose length byte is above its capacity, in the definitions and the records.
std::vector<std::string> FindOverlongTexts(const TableState& state);
// The same in the definitions alone.
std::vector<std::string> FindOverlongTexts(const TableDefinitions& definitions);
// Adds record `number` (1-based) of `subject` to `found` where its length byte is above its
// capacity.
void NoteOverlongRecord(int subject, size_t number, const Record& record,
                        std::vector<std::string>& found);

// The number of defined fields of a subject: those before the first field of type none.
int DefinedFieldCount(const SubjectDefinition& subject);

}  // namespace thb
