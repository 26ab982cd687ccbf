// TableDefinitions: everything the table file holds besides the records: the 18 subject
// definitions, the window set-up, the choice table, the printer codes and the formula table.
// Both programs keep one; the installer keeps nothing else of the file.
#pragma once

#include <array>

#include "table/choice_table.h"
#include "table/formula_table.h"
#include "table/printer_codes.h"
#include "table/subject_definition.h"
#include "table/window_descriptor.h"

namespace thb {

struct TableDefinitions {
  std::array<SubjectDefinition, kSubjectCount> subjects{};
  WindowSetup window_setup;
  ChoiceTable choice_table;
  // Until a table file is read the printer codes hold their built-in values.
  PrinterCodes printer_codes = PrinterCodes::BuiltIn();
  FormulaTable formula_table;

  SubjectDefinition& subject(int index) { return subjects[static_cast<size_t>(index)]; }
  const SubjectDefinition& subject(int index) const { return subjects[static_cast<size_t>(index)]; }

  friend bool operator==(const TableDefinitions&, const TableDefinitions&) = default;
};

}  // namespace thb
