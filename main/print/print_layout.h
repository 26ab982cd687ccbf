// Where each field of a subject goes on the printed form: its print line, its print column (for a
// heading field moved left so that a long heading clears its values), whether it is a heading
// field, and how far the walk over the fields goes (up to the first field of type none).
//
// A subject none of whose fields (up to the first blank one) has a print line above 0 would print
// nothing but page headers; it is printed as its data window lays it out instead: the distinct
// screen rows of its fields, top to bottom, become print lines 1, 2, ... (at most 17; fields on
// later lines are left out). Each field starts at its screen column, or further right where the
// field before it on the row needs the room for its title (one colon, a blank) and its whole
// value; a field that then would pass the line's width goes on a print line of its own. Nothing
// in the stored definitions changes.
// Pure: it reads one subject definition and keeps nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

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

// The widths of the printed values, by print picture; computed amounts take 14.
inline constexpr int kPrintedNumberWidth = 11;
inline constexpr int kPrintedDollarWidth = 12;
inline constexpr int kPrintedDateWidth = 8;
inline constexpr int kPrintedMonthYearWidth = 5;
inline constexpr int kPrintedPhoneWidth = 14;
inline constexpr int kPrintedAmountWidth = 14;

// On a layout derived from the data window a title is printed without its trailing blanks and
// colon, then this, then the value: "Company: Acme", "Total Cost: 1,300.00".
inline constexpr std::string_view kDerivedTitleEnd = ": ";
std::string_view DerivedTitle(const FieldDefinition& field);
// What a field takes on a derived layout's line: its title and its end, then its value's width.
int PrintedWidth(const FieldDefinition& field);

// The line width is the printer's characters per line, which a derived layout keeps within.
inline constexpr int kDefaultPrintLineWidth = 80;
PrintLayout LayOutForPrinting(const SubjectDefinition& subject,
                              int line_width = kDefaultPrintLineWidth);

}  // namespace thb
