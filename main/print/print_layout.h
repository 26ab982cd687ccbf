// Where each field of a subject goes on the printed form: its print line, its print column (for a
// heading field moved left so that a long heading clears its values), whether it is a heading
// field, and how far the walk over the fields goes (up to the first field of type none).
//
// A subject none of whose fields (up to the first blank one) has a print line above 0 would print
// nothing but page headers; it is printed as its data window lays it out instead: the distinct
// screen rows of its fields, top to bottom, become print lines 1, 2, ... (at most 17; fields on
// later rows are left out), each field's screen column its print column. Nothing in the stored
// definitions changes.
// Pure: it reads one subject definition and keeps nothing.
#pragma once

#include <array>
#include <cstdint>

#include "table/subject_definition.h"

namespace thb {

// The print flag of a heading field: its title goes into the page heading, its values print
// without the title.
inline constexpr uint8_t kHeadingPrintFlag = 'H';
// Print lines 1..17 are printed; the walk stops before 18.
inline constexpr int kPrintLineLimit = 18;

struct PrintPlace {
  int line = 0;    // 0: not on the form
  int column = 0;  // 1-based; the effective column for a heading field that is no total
  bool heading = false;
};

struct PrintLayout {
  // Fields 1..walk_end-1 are walked over: up to the first field of type none, at most 18.
  int walk_end = 1;
  bool derived = false;  // laid out from the data window
  std::array<PrintPlace, kFieldsPerSubject> places{};

  const PrintPlace& place(int j) const { return places[static_cast<size_t>(j - 1)]; }
};

// The effective print column of a heading field: a title (without its leading and trailing
// blanks) more than two characters longer than the field moves the column left by the excess,
// never below 1.
int EffectivePrintColumn(const FieldDefinition& field);

PrintLayout LayOutForPrinting(const SubjectDefinition& subject);

}  // namespace thb
