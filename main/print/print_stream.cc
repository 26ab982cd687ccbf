#include "main/print/print_stream.h"

#include <algorithm>
#include <limits>

#include "fields/pictures.h"
#include "main/print/print_pictures.h"
#include "table/field_type.h"

namespace thb {
namespace {

// The title line is built 39 characters wide before the title and cut from character 11.
constexpr size_t kTitleLineWidth = 39;
constexpr size_t kTitleLineFrom = 11;
constexpr size_t kTitleLineCharacters = 80;
// A value with its title in front is cut to this many characters.
constexpr size_t kPrintedValueLimit = 40;
// A line is a string of at most 255 characters, however far right a column asks.
constexpr size_t kLineLimit = 255;
// Blank forms: a page holds 63 lines of forms; a field's line is its title and underscores to 60
// characters; a form ends in a rule of 80 dashes.
constexpr int kBlankFormPageLines = 63;
constexpr size_t kBlankFormLineWidth = 60;
constexpr size_t kBlankFormRuleWidth = 80;

// A code as stored, its length clamped to the code's four bytes.
std::string_view Code(const PrinterCodes::Code& code) {
  return code.view();
}

std::string Blanks(const PrinterCodes& codes) {
  return std::string(codes.chars_per_line, ' ');
}

// Puts `text` into the line from `column` (1-based), replacing as many characters as it is long;
// a column right of the line's end fills the gap with blanks.
void PlaceOnLine(std::string& line, int column, std::string_view text) {
  // A column below 1 counts as column 1. On a line of 80 blanks, "Total" at column 78 replaces the
  // last three characters and appends two, so the line grows to 82.
  const size_t start = static_cast<size_t>(std::max(column, 1) - 1);
  if (start >= kLineLimit) return;
  text = text.substr(0, kLineLimit - start);
  if (line.size() < start) line.resize(start, ' ');
  line.replace(start, std::min(text.size(), line.size() - start), text);
}

bool IsTotalType(FieldType type) {
  return type == FieldType::kSubtotal || type == FieldType::kAccumulator;
}

// Each letter takes two places and costs one leading blank, so titles of up to 29 characters keep
// the same middle. Nine letters get 30 blanks, of which the cut leaves 20, then 18 characters: the
// middle falls after column 29. With 19 letters it is 10 blanks and 38 characters, and the same
// middle.
std::string TitleLine(const SubjectDefinition& subject) {
  const std::string_view title = subject.title.view();
  std::string p(title.size() < kTitleLineWidth ? kTitleLineWidth - title.size() : 0, ' ');
  for (char c : title) {
    p += c;
    p += ' ';
  }
  if (p.size() < kTitleLineFrom) return {};
  return p.substr(kTitleLineFrom - 1, kTitleLineCharacters);
}

std::string HeadingLineOf(const PrintSource& source, const PrintLayout& layout, int n) {
  std::string line = Blanks(source.codes());
  const SubjectDefinition& subject = source.definition();
  for (int j = 1; j <= kFieldsPerSubject; ++j) {
    const FieldDefinition& field = subject.field(j);
    const PrintPlace& place = layout.place(j);
    // A field without a heading place is left out here; PutValue then puts its title in front of
    // each value instead.
    if (field.length == 0 || !IsDataField(field.type) || !place.heading || place.line != n) {
      continue;
    }
    PlaceOnLine(line, place.column, field.title.view());
  }
  return line;
}

void SendPageHeader(const PrintSource& source, const PrintLayout& layout, PrintOutput& out) {
  const PrinterCodes& codes = source.codes();
  // The separator line of the block before a page break leaves underlining on, so it is cancelled
  // before the title.
  out.Send(Code(codes.underline_cancel));
  out.Send(Code(codes.condensed_set));
  out.Send(Code(codes.enlarged_set));
  out.Send(TitleLine(source.definition()));
  out.Send(kPrintLineEnd);
  out.Send(Code(codes.condensed_cancel));
  out.Send(HeadingLineOf(source, layout, 1));
  out.Send(kPrintLineEnd);
  // Underlines the second heading line as the rule above the records. It stays on after the
  // header; Walk and SendBlankForm cancel it before their own text.
  out.Send(Code(codes.underline_set));
  out.Send(HeadingLineOf(source, layout, 2));
  out.Send(kPrintLineEnd);
}

void SendBlankForm(const PrintSource& source, PrintOutput& out) {
  const SubjectDefinition& subject = source.definition();
  for (int j = 1; j <= kFieldsPerSubject; ++j) {
    const FieldDefinition& field = subject.field(j);
    if (!IsDataField(field.type)) continue;
    // The extra line end leaves an empty line above each field to write in, so a field takes two
    // lines. LinesPerBlankForm counts with the same two, plus one for the rule.
    out.Send(kPrintLineEnd);
    out.Send(Code(source.codes().underline_cancel));
    std::string line = field.title.str();
    // Pads or cuts to the same width: a title of 12 characters gets 48 underscores, one longer
    // than 60 loses its end.
    line.resize(kBlankFormLineWidth, '_');
    out.Send(line);
    out.Send(kPrintLineEnd);
  }
  out.Send(std::string(kBlankFormRuleWidth, '-'));
  out.Send(kPrintLineEnd);
}

}  // namespace

// The digits are read as hundredths wherever the point stands: "12.50" gives 1250, "-3.07" gives
// -307 and a bare "12" gives 12. On false, `*hundredths` is left untouched.
bool ReadRunningTotalValue(std::string_view characters, int64_t* hundredths) {
  bool negative = false;
  bool any_digit = false;
  bool signed_already = false;
  uint64_t magnitude = 0;
  constexpr uint64_t kLimit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  for (char c : characters) {
    if (c == ' ' || c == '.') continue;
    // One sign is accepted, and only ahead of the first digit; a later one falls through to the
    // digit test and fails the reading.
    if ((c == '-' || c == '+') && !any_digit && !signed_already) {
      negative = c == '-';
      signed_already = true;
      continue;
    }
    if (c < '0' || c > '9') return false;
    any_digit = true;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    // Tests before multiplying, since the unsigned product could wrap unnoticed. Keeping the
    // magnitude within the signed maximum also makes the negation below well defined.
    if (magnitude > (kLimit - digit) / 10) return false;
    magnitude = magnitude * 10 + digit;
  }
  if (!any_digit) return false;
  *hundredths = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
  return true;
}

ReportPrinter::ReportPrinter(const PrintSource& source, PrintOutput& out)
    : source_(source),
      out_(out),
      layout_(LayOutForPrinting(source.definition(), source.codes().chars_per_line)),
      values_(source.table, source.subject, source.records) {}

void ReportPrinter::PageHeader() {
  SendPageHeader(source_, layout_, out_);
}

void ReportPrinter::Begin() {
  PageHeader();
  lines_used_ = 1;
  running_.fill(0);
}

void ReportPrinter::Record(size_t i) {
  // The order matters: the record is added to the running totals before the sub-total pass prints
  // and clears them, so the last record of a group is in its group's sum.
  Walk(Pass::kRecord, i);
  Walk(Pass::kSubtotal, i);
  // Checked only after both passes, so no form feed is sent between a record's lines and its
  // sub-totals. When the last record fills the page, the totals from End come under a fresh
  // header.
  if (lines_used_ > source_.codes().lines_per_page) {
    Send(Code(source_.codes().form_feed));
    PageHeader();
    lines_used_ = 1;
  }
}

void ReportPrinter::End() {
  // The index is a placeholder: the total pass reads no record, so this also holds for an empty
  // list.
  Walk(Pass::kTotal, 0);
  Send(Code(source_.codes().form_feed));
}

void ReportPrinter::NewLineBuffer() {
  line_ = Blanks(source_.codes());
  content_ = false;
  line_end_ = 0;
}

// On a derived layout a value longer than the room it was given (an amount printed in full)
// pushes what follows it on the line to the right instead of being written over.
void ReportPrinter::Place(int column, std::string_view text) {
  if (layout_.derived && line_end_ > 0) column = std::max(column, line_end_ + 2);
  PlaceOnLine(line_, column, text);
  line_end_ = std::max(line_end_, column + static_cast<int>(text.size()) - 1);
  content_ = true;
}

// One pass over the print lines: each line gathers what the pass puts on it and is sent when
// something was put there; a separator line of underlined blanks follows the block when its last
// line had something or a group ended.
void ReportPrinter::Walk(Pass pass, size_t i) {
  break_ = false;
  int highest = 1;
  const SubjectDefinition& subject = source_.definition();
  for (int line = 1; line < kPrintLineLimit && line <= highest; ++line) {
    NewLineBuffer();
    for (int j = 1; j < layout_.walk_end; ++j) {
      const PrintPlace& place = layout_.place(j);
      highest = std::max(highest, place.line);
      if (place.line != line) continue;
      if (!ActsOn(pass, j, i)) continue;
      const FieldType type = FieldTypeOf(subject.field(j).type);
      switch (pass) {
        case Pass::kRecord:
          // Total fields print nothing in this pass; they only gather the record's amount for the
          // later passes.
          if (IsTotalType(type)) {
            AddToRunningTotal(j, source_.records[i]);
          } else {
            PutValue(j, source_.records[i]);
          }
          break;
        case Pass::kSubtotal:
          // `content_` speaks only for the last line walked. This flag remembers a sub-total
          // printed on an earlier line, so the separator still follows.
          break_ = true;
          PutTotal(j);
          // Cleared only after printing, so the next group starts from 0. Accumulators have slots
          // of their own and keep adding up to the end.
          running_[static_cast<size_t>(j - 1)] = 0;
          break;
        case Pass::kTotal:
          PutTotal(j);
          break;
      }
    }
    if (content_) {
      ++lines_used_;
      Send(Code(source_.codes().underline_cancel));
      Send(line_);
      EndLine();
    }
  }
  if (content_ || break_) {
    Send(Code(source_.codes().underline_set));
    Send(Blanks(source_.codes()));
    EndLine();
  }
  // Added once per pass, with or without a separator, so the count is a measure for the page break
  // and not the exact number of lines sent.
  ++lines_used_;
}

bool ReportPrinter::ActsOn(Pass pass, int j, size_t i) {
  const FieldType type = FieldTypeOf(source_.definition().field(j).type);
  switch (pass) {
    case Pass::kRecord:
      return true;
    case Pass::kSubtotal:
      return type == FieldType::kSubtotal && GroupEndsAt(j, i);
    case Pass::kTotal:
      return type == FieldType::kAccumulator;
  }
  return false;
}

// A group ends where the break field's characters differ from the next record's; the last
// record ends every group.
bool ReportPrinter::GroupEndsAt(int j, size_t i) const {
  // Comes first because the comparison below reads record i + 1, which does not exist for the last
  // record.
  if (i + 1 >= source_.records.size()) return true;
  const FieldDefinition& total = source_.definition().field(j);
  // Without a valid break field number no group ends before the last record, so the sub-total
  // covers the whole list.
  if (total.second < 1 || total.second > kFieldsPerSubject) return false;
  const FieldDefinition& breaks = source_.definition().field(total.second);
  // Only neighbours are compared, so the list order decides the groups: break values A, A, B, A
  // give three sub-totals, not two.
  return source_.records[i].FieldText(breaks.position, breaks.length) !=
         source_.records[i + 1].FieldText(breaks.position, breaks.length);
}

void ReportPrinter::PutValue(int j, const thb::Record& record) {
  const FieldDefinition& field = source_.definition().field(j);
  const PrintPlace& place = layout_.place(j);
  std::string text = values_.ValueOf(record, j);
  if (layout_.derived) {
    // The form drawn from the data window keeps every value whole, behind one colon and a
    // blank.
    if (!place.heading)
      text = std::string(DerivedTitle(field)) + std::string(kDerivedTitleEnd) + text;
    Place(place.column, text);
    return;
  }
  if (!place.heading) text = field.title.str() + text;
  if (text.size() > kPrintedValueLimit) text.resize(kPrintedValueLimit);
  Place(place.column, text);
}

void ReportPrinter::PutTotal(int j) {
  const FieldDefinition& field = source_.definition().field(j);
  const int64_t total = running_[static_cast<size_t>(j - 1)];
  const bool count = SumsANumberField(j);
  if (layout_.derived) {
    const std::string shown = GroupedInFull(std::to_string(total), !count);
    Place(layout_.place(j).column, std::string(DerivedTitle(field)) +
                                       std::string(kDerivedTitleEnd) +
                                       RightAligned(shown, kPrintedAmountWidth));
    return;
  }
  // A count of a number field prints as the number it is (51 bottles), not as hundredths.
  const std::string shown =
      count ? RightAligned(GroupedInFull(std::to_string(total), false), kPrintTotalWidth)
            : FormatPrintedTotal(total);
  Place(layout_.place(j).column, field.title.str() + ":" + shown);
}

bool ReportPrinter::SumsANumberField(int j) const {
  const int summed = source_.definition().field(j).length;
  if (summed < 1 || summed > kFieldsPerSubject) return false;
  return FieldTypeOf(source_.definition().field(summed).type) == FieldType::kNumber;
}

void ReportPrinter::AddToRunningTotal(int j, const thb::Record& record) {
  const SubjectDefinition& subject = source_.definition();
  const int summed = subject.field(j).length;
  if (summed < 1 || summed > kFieldsPerSubject) return;
  const FieldDefinition& field = subject.field(summed);
  int64_t hundredths = 0;
  if (FieldTypeOf(field.type) == FieldType::kFormula) {
    // A formula has no characters: its value as the record shows it is added.
    hundredths = values_.FormulaHundredths(record, summed);
  } else if (!ReadRunningTotalValue(record.FieldText(field.position, field.length), &hundredths)) {
    return;
  }
  int64_t& total = running_[static_cast<size_t>(j - 1)];
  // Past what 64 bits hold the total stays at the limit rather than wrapping round.
  if (__builtin_add_overflow(total, hundredths, &total)) {
    total =
        hundredths > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  }
}

void PrintPageHeader(const PrintSource& source, PrintOutput& out) {
  SendPageHeader(source, LayOutForPrinting(source.definition(), source.codes().chars_per_line),
                 out);
}

// An empty list still gives a header, the accumulators at zero and a form feed.
void PrintReport(const PrintSource& source, PrintOutput& out) {
  ReportPrinter report(source, out);
  report.Begin();
  for (size_t i = 0; i < source.records.size(); ++i) report.Record(i);
  report.End();
}

// Takes the number of the first field from 2 on that is empty, a formula or a total. If that is
// field 6, a form counts as 2 * 6 + 1 = 13 lines.
int LinesPerBlankForm(const SubjectDefinition& subject) {
  int n = kFieldsPerSubject;
  for (int j = 2; j <= kFieldsPerSubject; ++j) {
    const FieldType type = FieldTypeOf(subject.field(j).type);
    if (type == FieldType::kNone || type == FieldType::kFormula || IsTotalType(type)) {
      n = j;
      break;
    }
  }
  return 2 * n + 1;
}

int BlankFormsPerPage(const SubjectDefinition& subject) {
  // A form counts between 5 and 37 lines, so the result lies between 12 and 1 and is never 0;
  // PrintBlankForms relies on that when it divides.
  return kBlankFormPageLines / LinesPerBlankForm(subject);
}

void PrintBlankForms(const PrintSource& source, int count, PrintOutput& out) {
  const int per_page = BlankFormsPerPage(source.definition());
  const int rest = count % per_page;
  const int pages = count / per_page + (rest > 0 ? 1 : 0);
  const PrintLayout layout = LayOutForPrinting(source.definition(), source.codes().chars_per_line);
  for (int page = 1; page <= pages; ++page) {
    SendPageHeader(source, layout, out);
    const int forms = page == pages && rest > 0 ? rest : per_page;
    for (int f = 0; f < forms; ++f) SendBlankForm(source, out);
    out.Send(Code(source.codes().form_feed));
  }
}

void PrintReset(const PrinterCodes& codes, PrintOutput& out) {
  out.Send(Code(codes.reset));
}

}  // namespace thb
