#include "tools/report_table.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "fields/computed_fields.h"
#include "fields/field_dates.h"
#include "table/field_type.h"
#include "tools/csv.h"
#include "tools/file_text.h"
#include "tools/subject_columns.h"
#include "tools/value_forms.h"

namespace thb {
namespace {

// A text column is narrowed to make room, but never below this (or its title's longest word).
constexpr size_t kNarrowestText = 8;
constexpr std::string_view kBlankGroup = "(blank)";

// --- UTF-8 texts, one glyph a character ---

bool IsContinuation(char c) {
  return (static_cast<uint8_t>(c) & 0xC0) == 0x80;
}

size_t Glyphs(std::string_view text) {
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuation(c); }));
}

// The byte offset of glyph n of the text (its size when it has fewer).
size_t OffsetOfGlyph(std::string_view text, size_t n) {
  size_t seen = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsContinuation(text[i])) continue;
    if (seen == n) return i;
    ++seen;
  }
  return text.size();
}

std::string PadRight(std::string text, size_t width) {
  const size_t glyphs = Glyphs(text);
  if (glyphs < width) text.append(width - glyphs, ' ');
  return text;
}

std::string PadLeft(const std::string& text, size_t width) {
  const size_t glyphs = Glyphs(text);
  return glyphs < width ? std::string(width - glyphs, ' ') + text : text;
}

// The text in lines of at most `width` glyphs, broken at blanks where it can be, inside a word
// where a word is longer than a line. Never loses a character but the blanks it breaks at.
std::vector<std::string> Wrapped(std::string_view text, size_t width) {
  std::vector<std::string> lines;
  width = std::max<size_t>(width, 1);
  while (Glyphs(text) > width) {
    const size_t limit = OffsetOfGlyph(text, width);  // the first glyph that does not fit
    size_t cut = text.rfind(' ', limit);
    if (cut == std::string_view::npos || cut == 0) {
      lines.emplace_back(text.substr(0, limit));
      text.remove_prefix(limit);
    } else {
      lines.emplace_back(TrimRightBlanks(text.substr(0, cut)));
      text.remove_prefix(cut + 1);
    }
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  if (!text.empty() || lines.empty()) lines.emplace_back(text);
  return lines;
}

size_t LongestWord(std::string_view text) {
  size_t longest = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    longest = std::max(longest, Glyphs(text.substr(start, end - start)));
    start = end + 1;
  }
  return longest;
}

// --- values ---

bool IsAmount(uint8_t type) {
  const FieldType t = FieldTypeOf(type);
  return t == FieldType::kNumber || t == FieldType::kDollar || t == FieldType::kFormula;
}

// A numeral as export writes it ("-1234.56", "12345") read as a count of its smallest unit.
int64_t CountOf(std::string_view numeral) {
  int64_t count = 0;
  bool negative = false;
  for (char c : numeral) {
    if (c == '-') negative = true;
    if (c < '0' || c > '9') continue;
    if (count > (INT64_MAX - 9) / 10) return negative ? INT64_MIN : INT64_MAX;  // beyond reach
    count = count * 10 + (c - '0');
  }
  return negative ? -count : count;
}

// A count as the column shows it: whole numbers grouped ("12,345"), dollars and formulas with
// two decimals ("1,234.56").
std::string AmountText(int64_t count, bool hundredths) {
  const bool negative = count < 0;
  const uint64_t magnitude =
      negative ? static_cast<uint64_t>(-(count + 1)) + 1 : static_cast<uint64_t>(count);
  uint64_t whole = hundredths ? magnitude / 100 : magnitude;
  std::string digits = std::to_string(whole);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  if (hundredths) {
    const uint64_t cents = magnitude % 100;
    grouped += (cents < 10 ? ".0" : ".") + std::to_string(cents);
  }
  return (negative && magnitude != 0 ? "-" : "") + grouped;
}

bool CountsHundredths(uint8_t type) {
  return FieldTypeOf(type) != FieldType::kNumber;
}

std::string ShownAmount(uint8_t type, const std::string& numeral) {
  if (numeral.empty()) return "";
  return AmountText(CountOf(numeral), CountsHundredths(type));
}

// --- columns ---

std::string Bare(const std::string& name) {
  std::string_view view = TrimBlanks(name);
  if (!view.empty() && view.back() == ':') view = TrimBlanks(view.substr(0, view.size() - 1));
  if (EndsWithIgnoringCase(view, kComputedMark)) {
    view = TrimBlanks(view.substr(0, view.size() - kComputedMark.size()));
  }
  return std::string(view);
}

// The field a typed title names (letter case, blanks around it and a final colon do not
// matter), or 0 with *error set.
int NamedField(const SubjectDefinition& subject, const std::string& typed, std::string* error) {
  const std::string name = Bare(typed);
  const std::vector<SubjectColumn> columns = SubjectColumns(subject);
  for (const SubjectColumn& column : columns) {
    if (SameIgnoringCase(Bare(column.name), name)) return column.field;
  }
  for (int j = 1; j <= kFieldsPerSubject; ++j) {
    const FieldDefinition& field = subject.field(j);
    if (!IsArithmeticField(field.type) || FieldTypeOf(field.type) == FieldType::kFormula) continue;
    if (SameIgnoringCase(CleanTitle(field.title.view()), name)) {
      *error = "\"" + name +
               "\" is a total, not a value of each record; the report sums every amount "
               "column itself";
      return 0;
    }
  }
  std::string names;
  for (const SubjectColumn& column : columns) {
    names += (names.empty() ? "\"" : ", \"") + Bare(column.name) + "\"";
  }
  *error = "the subject " + CleanTitle(subject.title.view()) + " has no field \"" + name +
           "\" (its fields: " + names + ")";
  return 0;
}

constexpr std::string_view kPapersTitle = "Papers";

// The names of a record's papers, one after another.
std::string PapersCell(const TableState& state, int subject, const Record& record) {
  std::string names;
  for (const PaperEntry* paper : state.papers.PapersOf(subject, record.text.view())) {
    names += (names.empty() ? "" : ", ") + paper->shown;  // the user's own name, as given
  }
  return names;
}

ReportColumn ColumnOf(const SubjectDefinition& subject, int j) {
  const FieldDefinition& field = subject.field(j);
  ReportColumn column;
  column.field = j;
  column.type = field.type;
  column.title = CleanTitle(field.title.view());
  if (column.title.empty()) column.title = "Field " + std::to_string(j);
  column.amount = IsAmount(field.type);
  return column;
}

// --- sorting ---

// What a field's value is compared by: amounts by their count, dates by the day they name,
// everything else by its text with the letter case of A..Z ignored.
struct SortKey {
  int64_t number = 0;
  std::string text;
  friend bool operator<(const SortKey& a, const SortKey& b) {
    if (a.number != b.number) return a.number < b.number;
    return a.text < b.text;
  }
};

SortKey KeyOf(uint8_t type, const std::string& stored, const std::string& shown) {
  SortKey key;
  const FieldType t = FieldTypeOf(type);
  if (IsAmount(type)) {
    key.number = shown.empty() ? INT64_MIN : CountOf(shown);
    return key;
  }
  if (t == FieldType::kDate || t == FieldType::kMonthYear) {
    if (const std::optional<CalendarDay> day = StoredDateDay(type, stored)) {
      key.number = day->year * 10000 + day->month * 100 + day->day;
      return key;
    }
    key.number = -1;  // an unfilled date before every date, ordered by its text
  }
  for (char c : shown) key.text += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return key;
}

struct Item {
  std::vector<std::string> cells;
  std::vector<SortKey> keys;  // the group's key first, then the sort fields'
  std::string group;          // the group field's value as shown
};

}  // namespace

std::optional<ReportTable> BuildReportTable(const TableState& state, const ReportRequest& request,
                                            size_t width, std::string* error) {
  const SubjectDefinition& subject = state.definitions.subject(request.subject);
  ReportTable table;
  table.title = CleanTitle(subject.title.view());

  if (request.columns.empty()) {
    // The data and formula fields in line order, as many as fit the widest paper (beside the
    // papers column, where one is asked for).
    size_t used = request.papers ? kNarrowestText + kReportColumnGap : 0;
    for (int j = 1; j <= kFieldsPerSubject; ++j) {
      const uint8_t type = subject.field(j).type;
      if (!IsDataField(type) && FieldTypeOf(type) != FieldType::kFormula) continue;
      ReportColumn column = ColumnOf(subject, j);
      const size_t narrowest =
          column.amount ? 14 : std::min<size_t>(subject.field(j).length, kNarrowestText);
      const size_t need =
          std::max(narrowest, LongestWord(column.title)) + (used ? kReportColumnGap : 0);
      if (used + need > width) break;
      used += need;
      table.columns.push_back(std::move(column));
    }
  } else {
    for (const std::string& typed : request.columns) {
      const int j = NamedField(subject, typed, error);
      if (j == 0) return std::nullopt;
      for (const ReportColumn& column : table.columns) {
        if (column.field == j) {
          *error = "the field \"" + column.title + "\" is named twice in --columns";
          return std::nullopt;
        }
      }
      table.columns.push_back(ColumnOf(subject, j));
    }
  }
  if (table.columns.empty()) {
    *error = "the subject " + table.title + " has no field to report";
    return std::nullopt;
  }
  if (request.papers) table.columns.push_back({.field = 0, .title = std::string(kPapersTitle)});

  // The fields the rows are grouped and sorted by.
  std::vector<int> key_fields;
  int group_field = 0;
  if (request.group) {
    group_field = NamedField(subject, *request.group, error);
    if (group_field == 0) return std::nullopt;
    key_fields.push_back(group_field);
  }
  for (const std::string& typed : request.sort) {
    const int j = NamedField(subject, typed, error);
    if (j == 0) return std::nullopt;
    key_fields.push_back(j);
  }

  // The records in the data window's order, each row's cells as it shows them.
  RecordList records;
  if (const RecordList* list = state.list(request.subject)) records = *list;
  records.Sort();
  ComputedFields computed(state.definitions, request.subject, records);
  const auto value_of = [&](const Record& record, int j, const FieldValues*& values) {
    const FieldDefinition& field = subject.field(j);
    if (FieldTypeOf(field.type) == FieldType::kFormula) {
      if (values == nullptr) values = &computed.Compute(record);
      return ShownAmount(field.type, ExportedComputedValue(values->Get(j)));
    }
    const std::string exported = ExportedValue(field, state.definitions.choice_table,
                                               record.FieldText(field.position, field.length));
    return IsAmount(field.type) ? ShownAmount(field.type, exported) : exported;
  };
  std::vector<Item> items;
  items.reserve(records.size());
  for (const Record& record : records) {
    const FieldValues* values = nullptr;
    Item item;
    for (const ReportColumn& column : table.columns) {
      item.cells.push_back(column.field == 0 ? PapersCell(state, request.subject, record)
                                             : value_of(record, column.field, values));
    }
    for (int j : key_fields) {
      const FieldDefinition& field = subject.field(j);
      const std::string shown = value_of(record, j, values);
      item.keys.push_back(
          KeyOf(field.type, std::string(record.FieldText(field.position, field.length)), shown));
      if (j == group_field && item.group.empty()) item.group = shown;
    }
    items.push_back(std::move(item));
  }
  std::stable_sort(items.begin(), items.end(),
                   [](const Item& a, const Item& b) { return a.keys < b.keys; });

  // Rows, with a sub-total line where the group's value changes and the totals at the end.
  const size_t n = table.columns.size();
  std::vector<int64_t> group_sums(n, 0);
  std::vector<int64_t> sums(n, 0);
  size_t group_count = 0;
  const auto sum_line = [&](ReportRow::Kind kind, std::string label,
                            const std::vector<int64_t>& counts) {
    ReportRow row;
    row.kind = kind;
    row.label = std::move(label);
    for (size_t c = 0; c < n; ++c) {
      const ReportColumn& column = table.columns[c];
      row.cells.push_back(column.amount ? AmountText(counts[c], CountsHundredths(column.type))
                                        : std::string());
    }
    table.rows.push_back(std::move(row));
  };
  for (size_t i = 0; i < items.size(); ++i) {
    ReportRow row;
    row.cells = items[i].cells;
    for (size_t c = 0; c < n; ++c) {
      if (!table.columns[c].amount || row.cells[c].empty()) continue;
      const int64_t count = CountOf(row.cells[c]);
      group_sums[c] += count;
      sums[c] += count;
    }
    ++group_count;
    table.rows.push_back(std::move(row));
    if (group_field != 0 && (i + 1 == items.size() || items[i + 1].group != items[i].group)) {
      const std::string& value = items[i].group.empty() ? std::string(kBlankGroup) : items[i].group;
      sum_line(ReportRow::Kind::kSubtotal,
               "Sub-total " + value + " (" + std::to_string(group_count) +
                   (group_count == 1 ? " record)" : " records)"),
               group_sums);
      std::fill(group_sums.begin(), group_sums.end(), 0);
      group_count = 0;
    }
  }
  table.records = items.size();
  sum_line(
      ReportRow::Kind::kTotal,
      "Total (" + std::to_string(items.size()) + (items.size() == 1 ? " record)" : " records)"),
      sums);
  return table;
}

// --- pages ---

PaperSize A4Paper() {
  return {"A4", 595.276, 841.89};
}

PaperSize LetterPaper() {
  return {"Letter", 612, 792};
}

PageGeometry GeometryOf(const PaperSize& paper, bool landscape) {
  PageGeometry geometry;
  geometry.paper = paper;
  geometry.landscape = landscape;
  const double advance = kReportFontPoints * kReportAdvance;
  geometry.columns = static_cast<size_t>(
      std::floor((geometry.width_points() - 2 * kReportMarginPoints) / advance));
  geometry.lines = static_cast<size_t>(
      std::floor((geometry.height_points() - 2 * kReportMarginPoints) / kReportLinePoints));
  return geometry;
}

namespace {

// The width each column needs to show its longest value and its title unbroken.
std::vector<size_t> NaturalWidths(const ReportTable& table) {
  std::vector<size_t> widths;
  for (size_t c = 0; c < table.columns.size(); ++c) {
    size_t width = Glyphs(table.columns[c].title);
    for (const ReportRow& row : table.rows) width = std::max(width, Glyphs(row.cells[c]));
    widths.push_back(std::max<size_t>(width, 1));
  }
  return widths;
}

size_t LineWidth(const std::vector<size_t>& widths) {
  size_t total = 0;
  for (size_t w : widths) total += w;
  return total + kReportColumnGap * (widths.empty() ? 0 : widths.size() - 1);
}

// Narrows the widest text columns, one character at a time, until the line fits `room`; amounts
// and dates keep their width. Returns false where the columns cannot be made to fit.
bool Narrow(const ReportTable& table, std::vector<size_t>& widths, size_t room) {
  std::vector<size_t> narrowest(widths.size());
  for (size_t c = 0; c < widths.size(); ++c) {
    const ReportColumn& column = table.columns[c];
    const FieldType t = FieldTypeOf(column.type);
    const bool wraps = t == FieldType::kText || t == FieldType::kChoice;
    narrowest[c] = wraps ? std::min(widths[c], std::max(kNarrowestText, LongestWord(column.title)))
                         : widths[c];
  }
  while (LineWidth(widths) > room) {
    size_t widest = widths.size();
    for (size_t c = 0; c < widths.size(); ++c) {
      if (widths[c] > narrowest[c] && (widest == widths.size() || widths[c] > widths[widest])) {
        widest = c;
      }
    }
    if (widest == widths.size()) return false;
    --widths[widest];
  }
  return true;
}

struct Layout {
  const ReportTable& table;
  const std::vector<size_t>& widths;

  size_t Start(size_t column) const {
    size_t x = 0;
    for (size_t c = 0; c < column; ++c) x += widths[c] + kReportColumnGap;
    return x;
  }

  // A row of cells, each wrapped within its column: as many lines as its tallest cell.
  std::vector<ReportLine> CellLines(ReportLine::Kind kind, const std::vector<std::string>& cells,
                                    bool right_amounts) const {
    std::vector<std::vector<std::string>> wrapped;
    size_t height = 1;
    for (size_t c = 0; c < cells.size(); ++c) {
      wrapped.push_back(Wrapped(cells[c], widths[c]));
      height = std::max(height, wrapped.back().size());
    }
    std::vector<ReportLine> lines;
    for (size_t k = 0; k < height; ++k) {
      ReportLine line;
      line.kind = kind;
      line.first_of_row = k == 0;
      for (size_t c = 0; c < cells.size(); ++c) {
        const std::string part = k < wrapped[c].size() ? wrapped[c][k] : "";
        const bool right = right_amounts && table.columns[c].amount;
        line.cells.push_back(part);
        const std::string placed = right ? PadLeft(part, widths[c]) : PadRight(part, widths[c]);
        line.text += (c > 0 ? std::string(kReportColumnGap, ' ') : "") + placed;
      }
      line.text = std::string(TrimRightBlanks(line.text));
      lines.push_back(std::move(line));
    }
    return lines;
  }

  // A line of `mark` under each amount column (a sub-total's or total's rule).
  ReportLine AmountRule(char mark) const {
    ReportLine line;
    line.kind = ReportLine::Kind::kRule;
    for (size_t c = 0; c < widths.size(); ++c) {
      if (!table.columns[c].amount) continue;
      line.text.resize(Start(c), ' ');
      line.text.append(widths[c], mark);
    }
    return line;
  }

  // A sub-total or total: its label over the columns before the first amount, its sums in
  // theirs; a label too long for that room gets a line of its own above the sums.
  std::vector<ReportLine> SumLines(const ReportRow& row) const {
    const ReportLine::Kind kind = row.kind == ReportRow::Kind::kTotal ? ReportLine::Kind::kTotal
                                                                      : ReportLine::Kind::kSubtotal;
    size_t first_amount = widths.size();
    for (size_t c = 0; c < widths.size(); ++c) {
      if (table.columns[c].amount) {
        first_amount = c;
        break;
      }
    }
    std::vector<ReportLine> lines = CellLines(kind, row.cells, true);
    const size_t room = first_amount == 0 ? 0 : Start(first_amount) - kReportColumnGap;
    ReportLine& sums = lines.front();
    sums.text.resize(
        std::max(sums.text.size(), Start(first_amount == widths.size() ? 0 : first_amount)), ' ');
    if (Glyphs(row.label) <= room) {
      const size_t cut = OffsetOfGlyph(sums.text, Glyphs(row.label));
      sums.text = row.label + sums.text.substr(cut);
      sums.cells.insert(sums.cells.begin(), row.label);  // the label first, for HTML
      sums.text = std::string(TrimRightBlanks(sums.text));
      return lines;
    }
    sums.cells.insert(sums.cells.begin(), "");
    sums.text = std::string(TrimRightBlanks(sums.text));
    ReportLine label;
    label.kind = kind;
    label.text = row.label;
    label.cells.push_back(row.label);
    lines.insert(lines.begin(), std::move(label));
    return lines;
  }
};

std::string Centred(const std::string& text, size_t width) {
  const size_t glyphs = Glyphs(text);
  return glyphs >= width ? text : std::string((width - glyphs) / 2, ' ') + text;
}

// The line with `right` at its right end, `width` wide.
std::string WithRight(const std::string& left, const std::string& right, size_t width) {
  const size_t used = Glyphs(left) + Glyphs(right);
  return left + std::string(used < width ? width - used : 2, ' ') + right;
}

}  // namespace

ReportPages LayOutReport(const ReportTable& table, const ReportHeading& heading,
                         const PaperSize& paper) {
  ReportPages pages;
  pages.widths = NaturalWidths(table);
  pages.geometry = GeometryOf(paper, false);
  if (LineWidth(pages.widths) > pages.geometry.columns) {
    pages.geometry = GeometryOf(paper, true);
    pages.fits = Narrow(table, pages.widths, pages.geometry.columns);
  }
  pages.line_width = LineWidth(pages.widths);
  const Layout layout{table, pages.widths};
  // The title's line and the footer span the table, not the paper: a narrow table keeps its
  // date beside it.
  const size_t width =
      std::max(LineWidth(pages.widths), Glyphs(table.title) + 2 + Glyphs(heading.date));

  std::vector<std::string> titles;
  for (const ReportColumn& column : table.columns) titles.push_back(column.title);
  std::vector<ReportLine> header = layout.CellLines(ReportLine::Kind::kHeader, titles, true);
  ReportLine rule;
  rule.kind = ReportLine::Kind::kRule;
  for (size_t c = 0; c < pages.widths.size(); ++c) {
    rule.text.resize(layout.Start(c), ' ');
    rule.text.append(pages.widths[c], '-');
  }

  // Blocks that stay together on a page: a record's lines; a sum's rule, lines and the blank
  // line after a sub-total.
  std::vector<std::vector<ReportLine>> blocks;
  for (const ReportRow& row : table.rows) {
    if (row.kind == ReportRow::Kind::kItem) {
      blocks.push_back(layout.CellLines(ReportLine::Kind::kItem, row.cells, true));
      continue;
    }
    std::vector<ReportLine> block;
    block.push_back(layout.AmountRule(row.kind == ReportRow::Kind::kTotal ? '=' : '-'));
    for (ReportLine& line : layout.SumLines(row)) block.push_back(std::move(line));
    if (row.kind == ReportRow::Kind::kSubtotal) block.push_back(ReportLine{});
    blocks.push_back(std::move(block));
  }

  // Each page: the title and the date, the table file's name, a blank line, the header row and
  // its rule, the rows, and at its foot a blank line and "Page n of m".
  const size_t top = 3 + header.size() + 1;
  const size_t foot = 2;
  const size_t room = pages.geometry.lines > top + foot ? pages.geometry.lines - top - foot : 1;
  std::vector<std::vector<ReportLine>> bodies(1);
  for (std::vector<ReportLine>& block : blocks) {
    if (!bodies.back().empty() && bodies.back().size() + block.size() > room) bodies.emplace_back();
    for (ReportLine& line : block) {
      if (bodies.back().size() >= room) bodies.emplace_back();  // a block taller than a page
      bodies.back().push_back(std::move(line));
    }
  }
  // A page that would begin with the blank line after a sub-total does without it.
  for (std::vector<ReportLine>& body : bodies) {
    while (!body.empty() && body.back().kind == ReportLine::Kind::kPlain &&
           body.back().text.empty())
      body.pop_back();
  }
  for (size_t p = 0; p < bodies.size(); ++p) {
    std::vector<ReportLine> page;
    page.push_back(
        {ReportLine::Kind::kTitle, WithRight(table.title, heading.date, width), {}, true});
    page.push_back({ReportLine::Kind::kPlain, heading.table_name, {}, true});
    page.push_back({});
    for (const ReportLine& line : header) page.push_back(line);
    page.push_back(rule);
    for (ReportLine& line : bodies[p]) page.push_back(std::move(line));
    page.push_back({});
    page.push_back(
        {ReportLine::Kind::kFooter,
         Centred("Page " + std::to_string(p + 1) + " of " + std::to_string(bodies.size()), width),
         {},
         true});
    pages.pages.push_back(std::move(page));
  }
  return pages;
}

std::string ReportText(const ReportPages& pages) {
  std::string out;
  for (size_t p = 0; p < pages.pages.size(); ++p) {
    if (p > 0) out += "\f\n";
    for (const ReportLine& line : pages.pages[p])
      out += std::string(TrimRightBlanks(line.text)) + "\n";
  }
  return out;
}

std::string ReportCsv(const ReportTable& table) {
  std::string out;
  std::vector<std::string> header;
  for (const ReportColumn& column : table.columns) header.push_back(column.title);
  // A sub-total's label stands in the first column, unless that holds an amount: then in a
  // column of its own in front.
  const bool label_column = !table.columns.empty() && table.columns.front().amount;
  if (label_column) header.insert(header.begin(), "");
  AppendCsvRecord(out, header);
  for (const ReportRow& row : table.rows) {
    std::vector<std::string> cells = row.cells;
    if (label_column) cells.insert(cells.begin(), "");
    if (row.kind != ReportRow::Kind::kItem && !cells.empty()) cells.front() = row.label;
    // Amounts without their separators, so that spreadsheets read them as numbers.
    for (size_t c = label_column ? 1 : 0; c < cells.size(); ++c) {
      if (!table.columns[label_column ? c - 1 : c].amount ||
          (c == 0 && row.kind != ReportRow::Kind::kItem)) {
        continue;
      }
      cells[c].erase(std::remove(cells[c].begin(), cells[c].end(), ','), cells[c].end());
    }
    AppendCsvRecord(out, cells);
  }
  return out;
}

std::string ReportDate(int year, int month, int day) {
  static constexpr std::array<const char*, 12> kMonths = {
      "January", "February", "March",     "April",   "May",      "June",
      "July",    "August",   "September", "October", "November", "December"};
  const char* name = month >= 1 && month <= 12 ? kMonths[static_cast<size_t>(month - 1)] : "?";
  return std::string(name) + " " + std::to_string(day) + ", " + std::to_string(year);
}

}  // namespace thb
