#include "installer/printer_editor.h"

#include "installer/form_fields.h"
#include "installer/work_window_handler.h"
#include "installer/work_windows.h"
#include "platform/pc_key.h"

namespace thb {
namespace {

constexpr std::string_view kPrinterFormTitle = " Set Printer Controls ";

struct Label {
  int row;
  std::string_view text;
};
constexpr Label kPrinterLabels[] = {
    {2, "      Lines per Page:"},
    {3, " Characters per Line:"},
    {5, "       Reset Printer:"},
    {6, "           Form Feed:"},
    {7, "Enlarged Print   Set:"},
    {8, "              Cancel:"},
    {9, "Condensed Print  Set:"},
    {10, "              Cancel:"},
    {11, "Underline        Set:"},
    {12, "              Cancel:"},
    {13, "       General Setup:"},
    {15, "Use \"[\" as the Esc character."},
    {16, "Enter control numerics as 3 digits"},
};

}  // namespace

// Changes only the table; thbinst.printer picks the new codes up when RunPrinterForm next copies
// them.
void UseEpsonDefaults(Thbinst& thbinst) {
  thbinst.table.definitions.printer_codes = PrinterCodes::BuiltIn();
}

PrinterCopies PrinterCopiesOf(const PrinterCodes& codes) {
  PrinterCopies copies;
  copies.lines_per_page = codes.lines_per_page;
  copies.chars_per_line = codes.chars_per_line;
  const auto strings = codes.codes();
  // Position i in codes() ties a text to its code here and in StorePrinterCopies, so both must
  // walk the same order.
  for (size_t i = 0; i < strings.size(); ++i) copies.codes[i] = CodeToDisplay(*strings[i]);
  return copies;
}

void StorePrinterCopies(const PrinterCopies& copies, PrinterCodes& codes) {
  codes.lines_per_page = copies.lines_per_page;
  codes.chars_per_line = copies.chars_per_line;
  const auto strings = codes.codes();
  for (size_t i = 0; i < strings.size(); ++i) {
    // A text left as the form showed it keeps its code byte for byte: the notation does not
    // read every code back ("0000", four digit characters, would come back as a zero byte and
    // a "0"; a character above 127 has no notation at all), and looking at the form must not
    // change what the printer is sent.
    if (copies.codes[i] == CodeToDisplay(*strings[i])) continue;
    // As a string assignment does: the bytes behind the new length stay as they were.
    strings[i]->Assign(DisplayToCode(copies.codes[i]).view());
  }
}

void RunPrinterForm(Thbinst& thbinst) {
  Windows& windows = thbinst.windows;
  MenuSystem& menus = thbinst.menus;
  PrinterCodes& codes = thbinst.table.definitions.printer_codes;
  PrepareFormWindow(windows, "", kPrinterFormTitle);
  for (const Label& label : kPrinterLabels) windows.WriteInWindow(label.row, 2, label.text);
  thbinst.printer = PrinterCopiesOf(codes);
  menus.forms().ShowFormFields(kLinesPerPageField, kLastCodeField);
  RunEditorForm(
      thbinst,
      [&] {
        menus.forms().RunForm(kLinesPerPageField, kLastCodeField, thbinst.work.printer_field);
      },
      [&] { StorePrinterCopies(thbinst.printer, codes); });
  // Comes before the Esc test, so leaving with Esc keeps the edits too.
  StorePrinterCopies(thbinst.printer, codes);
  // An extended key is ruled out first, since its number is a scan code and could equal that of
  // Esc.
  if (!menus.extended() && menus.last_key() == ascii::kEsc && !menus.menus_closing()) {
    thbinst.work.form = FormKind::kNone;
    SendFrontWindowBehind(thbinst);
  }
}

}  // namespace thb
