#include "main/core/print_menu.h"

#include "main/core/help.h"
#include "main/core/help_texts.h"
#include "main/core/thb_state.h"
#include "main/core/thb_windows.h"

namespace thb {
namespace {

constexpr int kFirstRow = 8;  // screen rows 8, 9, 10
constexpr int kColumn = 61;
constexpr int kWidth = 15;
constexpr int kLines = 3;
constexpr uint8_t kNoRecordsAttr = 0x08;  // dark grey
constexpr int kTextColumn = 2;

enum Choice : int { kPrint = 1, kBlankForm = 2, kQuit = 3 };

uint8_t Capital(uint8_t code) {
  return code >= 'a' && code <= 'z' ? static_cast<uint8_t>(code - 'a' + 'A') : code;
}

bool SubjectHasRecords(const Thb& thb) {
  const RecordList* list = thb.table.list(thb.table.context.subject);
  return list != nullptr && !list->empty();
}

// The lines stay dark grey for a subject without records: the bar is repainted over them in that
// colour, so that what was written grey stays grey while the pick runs.
void PaintBar(Thb& thb, int selection) {
  const WindowDescriptor& d = thb.descriptor(kOutputWindow);
  const uint8_t normal = SubjectHasRecords(thb) ? d.attr : kNoRecordsAttr;
  thb.video.AttrRect(kFirstRow, kColumn, kLines, kWidth, normal);
  thb.video.AttrRect(kFirstRow - 1 + selection, kColumn, 1, kWidth, d.highlight);
}

// Moves the selection for one key (its command-form code, upper-cased).
int Moved(Thb& thb, uint8_t code, bool extended, int selection) {
  switch (code) {
    case command_key::kF1:  // also ";"
      HelpWindow(thb, kHelpPrinting);
      return selection;
    case 'H':  // Up, or a typed "H"
      return selection == 1 ? kLines : selection - 1;
    case 'P':  // Down moves on; a typed "P" goes to the first line (and prints)
      if (!extended) return 1;
      return selection == kLines ? 1 : selection + 1;
    case 'G':  // Home, or a typed "G"
    case 'I':  // PgUp, or a typed "I"
    case command_key::kCtrlPgUp:
      return 1;
    case 'Q':  // PgDn; a typed "Q" goes to "Quit" too
      return kQuit;
    case 'O':  // End goes to "Quit"; a typed "O" does nothing
      return extended ? kQuit : selection;
    default:
      return selection;
  }
}

bool EndsThePick(uint8_t code) {
  return code == command_key::kEnter || code == command_key::kEsc || code == 'B' || code == 'P' ||
         code == 'Q';
}

}  // namespace

int PrintMenuPick(Thb& thb) {
  int selection = 1;
  PaintBar(thb, selection);
  uint8_t code = 0;
  do {
    code = Capital(ReadCommandKey(thb.console, thb.keys));
    const bool extended = thb.keys.extended;
    selection = Moved(thb, code, extended, selection);
    PaintBar(thb, selection);
    // An extended key only moves the bar: forgotten, it cannot end the pick as a letter would.
    if (extended) code = 0;
  } while (!EndsThePick(code));
  switch (code) {
    case command_key::kEsc:
      return kQuit;
    case 'P':
      return kPrint;
    case 'B':
      return kBlankForm;
    case 'Q':
      return kQuit;
    default:  // Enter
      return selection;
  }
}

void PrintMenu(Thb& thb, const PrintRoutine& print) {
  OpenWindowFrom(thb, kOutputWindow, kOutputWindow);
  const WindowDescriptor& d = thb.descriptor(kOutputWindow);
  WriteTitleFrom(thb, kOutputWindow, Windows::kTitleTop, d.name.view());
  WindowRecord& window = thb.windows.current();
  if (!SubjectHasRecords(thb)) window.text_attr = kNoRecordsAttr;
  thb.windows.WriteInWindow(1, kTextColumn, "Print   ");
  thb.windows.WriteInWindow(2, kTextColumn, "Blank Form    ");
  thb.windows.WriteInWindow(3, kTextColumn, "Quit    ");
  window.text_attr = window.normal_attr;
  for (;;) {
    const int choice = PrintMenuPick(thb);
    if (choice == kQuit) break;
    print(thb, choice == kPrint ? PrintMode::kRecords : PrintMode::kBlankForm);
  }
  thb.windows.CloseWindow();
}

}  // namespace thb
