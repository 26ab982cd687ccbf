// thbtool dump FILE: the definitions of a table file, then every record of every subject, one
// line each: subject index, record number, and title=value for each data field (values as
// stored, trailing blanks trimmed; a choice as the number of its entry, which is what its byte
// holds), tab-separated. Texts show through code page 437 as UTF-8.
#include <ostream>
#include <string_view>

#include "table/field_type.h"
#include "table/table_check.h"
#include "tools/file_text.h"
#include "tools/table_reading.h"

namespace thb {

namespace {

// Printer codes are mostly control characters, so each byte is written as a decimal number, with a
// blank between two: bytes 27 and 64 give "27 64". Positions run from 1 to length(), both
// included. An empty string gives "-", so that its place in the line stays visible.
template <size_t N>
std::string Bytes(const PascalString<N>& code) {
  std::string text;
  for (size_t i = 1; i <= code.length(); ++i) {
    if (!text.empty()) text += ' ';
    text += std::to_string(code.at(i));
  }
  return text.empty() ? "-" : text;
}

// Subjects count from 0 and fields from 1. A subject not in use is skipped but its number is not
// given to the next one, so the numbers may have gaps and agree with those at the front of the
// record lines.
void DumpSubjects(const TableDefinitions& d, std::ostream& out) {
  for (int s = 0; s < kSubjectCount; ++s) {
    const SubjectDefinition& subject = d.subject(s);
    if (!subject.in_use()) continue;
    out << "subject " << s << " " << Quoted(subject.title.view()) << "\n";
    for (int j = 1; j <= DefinedFieldCount(subject); ++j) {
      const FieldDefinition& f = subject.field(j);
      // A code no type has is named "none", as the programs name it, with the code the file
      // holds.
      std::string type(FieldTypeName(f.type));
      if (f.type > kLastFieldTypeCode) type += " (code " + std::to_string(f.type) + ")";
      // The int() casts matter for byte-sized members, which a stream would otherwise write as
      // characters. The print flag is the one shown as a character: it is viewed as a text of
      // length one and goes through Quoted.
      out << "  field " << j << " " << Quoted(f.title.view()) << " " << type << " row "
          << int(f.screen_row) << " col " << int(f.screen_column) << " len " << int(f.length)
          << " pos " << int(f.position) << " second " << int(f.second) << " print "
          << Quoted(std::string_view(reinterpret_cast<const char*>(&f.print_flag), 1)) << " line "
          << int(f.print_line) << " col " << int(f.print_column) << " seq " << int(f.sequence)
          << "\n";
    }
  }
}

// Windows count from 1 and have no in-use test, so each of the kWindowCount descriptors gets its
// line.
void DumpWindows(const TableDefinitions& d, std::ostream& out) {
  for (int n = 1; n <= kWindowCount; ++n) {
    const WindowDescriptor& w = d.window_setup.window(n);
    out << "window " << n << " " << Quoted(w.name.view()) << " top " << int(w.top) << " left "
        << int(w.left) << " height " << int(w.height) << " width " << int(w.width) << " border "
        << int(w.border) << " attr " << int(w.attr) << " highlight " << int(w.highlight)
        << " border-attr " << int(w.border_attr) << " extra " << int(w.extra1) << " "
        << int(w.extra2) << " message " << int(w.message_attr) << " title " << int(w.title_attr)
        << "\n";
  }
}

void DumpChoices(const TableDefinitions& d, std::ostream& out) {
  const ChoiceTable& choices = d.choice_table;
  for (int m = 1; m <= kChoiceMenuCount; ++m) {
    if (!choices.MenuInUse(m)) continue;
    out << "choice menu " << m << " " << Quoted(choices.name(m).view()) << ":";
    // A slot is an index into the entries of the whole choice table, not a place within the menu,
    // which is why entry() needs no menu number.
    for (int slot : choices.EntriesOf(m)) {
      out << " " << Shown(choices.entry(slot).code.view()) << "="
          << Quoted(choices.entry(slot).text.view());
    }
    out << "\n";
  }
}

// Everything goes on one line: a set string and its cancel string are parted by "/", the groups by
// "|". The strings pass through Bytes, so one that is not defined shows as "-".
void DumpPrinter(const TableDefinitions& d, std::ostream& out) {
  const PrinterCodes& p = d.printer_codes;
  out << "printer lines " << int(p.lines_per_page) << " chars " << int(p.chars_per_line)
      << " reset " << Bytes(p.reset) << " | form-feed " << Bytes(p.form_feed) << " | enlarged "
      << Bytes(p.enlarged_set) << " / " << Bytes(p.enlarged_cancel) << " | condensed "
      << Bytes(p.condensed_set) << " / " << Bytes(p.condensed_cancel) << " | underline "
      << Bytes(p.underline_set) << " / " << Bytes(p.underline_cancel) << " | setup "
      << Bytes(p.general_setup) << "\n";
}

// The stored count is printed as it is, while the loop goes by free() over all slots. A count that
// disagrees with the slots in use therefore shows up in the dump.
void DumpFormulas(const TableDefinitions& d, std::ostream& out) {
  out << "formula count " << int(d.formula_table.count) << "\n";
  for (int n = 1; n <= kFormulaSlotCount; ++n) {
    const FormulaSlot& slot = d.formula_table.slot(n);
    if (slot.free()) continue;
    out << "formula " << n << " subject " << int(slot.subject) << " field " << int(slot.field)
        << " " << Quoted(slot.text.view()) << "\n";
  }
}

// A choice's byte is the number of its entry (1..12), or a blank; any other field's characters
// as they are, without trailing blanks.
std::string StoredValue(const FieldDefinition& field, std::string_view value) {
  value = TrimRightBlanks(value);
  // The trimming above turns a blank choice into an empty text, which is no entry number and goes
  // to Shown like other texts. Trimming cannot remove an entry number, since 1 to 12 never equal
  // the blank's code 32.
  if (FieldTypeOf(field.type) != FieldType::kChoice || value.size() != 1) return Shown(value);
  // The byte is the number itself, not a digit: a byte of value 3 prints as "3". The cast keeps a
  // byte above 127 from turning negative where char is signed.
  return std::to_string(static_cast<uint8_t>(value[0]));
}

// Each record is cut up by its subject's definition: a field's position and length say which part
// of the record holds its value. Subjects without a list are passed over, and fields that
// IsDataField turns down get no column. Record numbers start at 1 although the list is indexed
// from 0.
void DumpRecords(const TableState& state, std::ostream& out) {
  for (int s = 0; s < kSubjectCount; ++s) {
    const RecordList* list = state.list(s);
    if (list == nullptr) continue;
    const SubjectDefinition& subject = state.definitions.subject(s);
    const int defined = DefinedFieldCount(subject);
    for (size_t r = 0; r < list->size(); ++r) {
      out << s << "\t" << r + 1;
      for (int j = 1; j <= defined; ++j) {
        const FieldDefinition& f = subject.field(j);
        if (!IsDataField(f.type)) continue;
        const std::string_view value = (*list)[r].FieldText(f.position, f.length);
        out << "\t" << Shown(TrimBlanks(f.title.view())) << "=" << StoredValue(f, value);
      }
      out << "\n";
    }
  }
}

}  // namespace

// The table is read completely before the first dump line is written, so a failed read ends with
// kToolFailed and no half dump. The definitions come before the records because they explain the
// field titles and choice numbers found there.
int RunDump(const CommandArgs& args, ToolContext& context) {
  if (const std::string problem = OperandProblem(args, "name one table file"); !problem.empty()) {
    return WrongCall(context, "dump", problem);
  }
  TableState state;
  LoadReport report;
  if (!ReadTableForTool(context, "dump", args[0], state, report)) return kToolFailed;
  DumpSubjects(state.definitions, context.out);
  DumpWindows(state.definitions, context.out);
  DumpChoices(state.definitions, context.out);
  DumpPrinter(state.definitions, context.out);
  DumpFormulas(state.definitions, context.out);
  // This line marks where the definitions end; the record lines after it begin with a bare subject
  // number instead of a word.
  context.out << "records\n";
  DumpRecords(state, context.out);
  return kToolOk;
}

}  // namespace thb
