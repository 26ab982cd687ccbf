// The columns of the list view: one for each data field and each formula field of the subject,
// in field order, headed by the field's title without its blanks and trailing colon. A cell
// holds the value as the data window shows it (the field's picture, a choice's entry text, a
// formula's amount), so the list never shows a value the data window would not.
// Also how a cell's text is fitted to its column: left-aligned texts, right-aligned numbers, and
// a value too long for its column cut with a mark in its last cell, never silently.
// Pure: nothing here draws or reads a key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fields/field_values.h"
#include "fields/shown_values.h"
#include "table/table_definitions.h"

namespace thb {

// The last cell of a value or title too long for its column: "»" in code page 437.
inline constexpr char kCutMark = static_cast<char>(0xAF);

// The widest a text column is made (longer texts end in the mark), and the narrowest it is made
// so that more columns fit the screen.
inline constexpr int kWidestTextColumn = 24;
inline constexpr int kNarrowestTextColumn = 8;

struct ListColumn {
  int j = 0;                   // field number 1..18
  std::string title;           // the field's title, trimmed, without its trailing colon
  bool formula = false;        // a formula field (its value computed for each record)
  ShownField shown;            // data fields: where the characters are and how they are shown
  bool right_aligned = false;  // numbers and amounts
  bool amount = false;         // dollar and formula fields: summed at the bottom
  int value_width = 0;         // the cells of the value as the data window shows it
  int width = 0;               // the column's width on the screen before fitting
};

// The subject's columns, in field order.
std::vector<ListColumn> ListColumnsOf(const TableDefinitions& definitions, int subject);

// Whether the subject has a formula column: its records' field values must then be computed.
bool HasFormulaColumn(const std::vector<ListColumn>& columns);

// The column's value in a record as the data window shows it, without the picture's blanks
// around it (a text's trailing blanks, a number's leading ones). `computed` are the record's
// field values with its formulas (formula columns read them; others may pass nullptr).
std::string CellValue(const ListColumn& column, const RecordText& text,
                      const FieldValues* computed);

// A formula's value as its field shows it: the amount picture of computed fields.
std::string FormulaShown(double value);

// A text in `width` cells: aligned as the column aligns, blank-padded, and cut with the mark in
// its last cell when it is longer.
std::string FittedCell(std::string_view value, int width, bool right_aligned);

}  // namespace thb
