#include "main/print/print_menu.h"

#include "main/base/help.h"
#include "main/base/help_texts.h"
#include "main/base/legends.h"
#include "main/base/monochrome.h"
#include "main/base/thb_state.h"
#include "main/base/thb_windows.h"
#include "screen/bar_pick.h"

namespace thb {
namespace {

constexpr int kFirstRow = 8;  // screen rows 8, 9, 10
constexpr int kColumn = 61;
constexpr int kWidth = 15;
constexpr int kLines = 3;
constexpr uint8_t kNoRecordsAttr = 0x08;  // dark grey
// A monochrome adapter shows attribute 8 as nothing at all: there the lines keep to the normal
// intensity, dimmer than the window's bright text, and stay readable.
constexpr uint8_t kMonochromeNoRecordsAttr = 0x07;
constexpr int kTextColumn = 2;

enum Choice : int { kPrint = 1, kBlankForm = 2, kQuit = 3 };

bool SubjectHasRecords(const Thb& thb) {
  const RecordList* list = thb.table.list(thb.table.context.subject);
  return list != nullptr && !list->empty();
}

uint8_t NoRecordsAttr(const Thb& thb) {
  return IsMonochromeDisplay(thb.video.state().display_code) ? kMonochromeNoRecordsAttr
                                                             : kNoRecordsAttr;
}

// The lines stay dark grey for a subject without records: the bar is repainted over them in that
// colour, so that what was written grey stays grey while the pick runs.
void PaintBar(Thb& thb, int selection) {
  const WindowDescriptor& d = thb.descriptor(kOutputWindow);
  const uint8_t normal = SubjectHasRecords(thb) ? d.attr : NoRecordsAttr(thb);
  thb.video.AttrRect(kFirstRow, kColumn, kLines, kWidth, normal);
  thb.video.AttrRect(kFirstRow - 1 + selection, kColumn, 1, kWidth, d.highlight);
}

// The menu's keys, looked up upper-cased with their key form. The extended keys that share a
// letter's code only move the bar; the typed letters act at once.
constexpr BarKey kPrintMenuKeys[] = {
    {.code = command_key::kF1, .move = BarMove::kHelp},  // also ";"
    {.code = 'H', .move = BarMove::kUp},                 // Up, or a typed "H"
    // A typed "P" goes to the first line and prints; Down moves on.
    {.code = 'P', .move = BarMove::kFirst, .ends = true, .form = KeyForm::kTyped},
    {.code = 'P', .move = BarMove::kDown, .form = KeyForm::kExtended},
    {.code = 'G', .move = BarMove::kFirst},  // Home, or a typed "G"
    {.code = 'I', .move = BarMove::kFirst},  // PgUp, or a typed "I"
    {.code = command_key::kCtrlPgUp, .move = BarMove::kFirst},
    // PgDn goes to "Quit"; a typed "Q" too, and quits.
    {.code = 'Q', .move = BarMove::kLast, .ends = true, .form = KeyForm::kTyped},
    {.code = 'Q', .move = BarMove::kLast, .form = KeyForm::kExtended},
    // End goes to "Quit"; a typed "O" does nothing.
    {.code = 'O', .move = BarMove::kLast, .form = KeyForm::kExtended},
    {.code = 'B', .ends = true, .form = KeyForm::kTyped},
    {.code = command_key::kEnter, .ends = true, .form = KeyForm::kTyped},
    {.code = command_key::kEsc, .ends = true, .form = KeyForm::kTyped},
};
constexpr BarPickKeys kPrintMenuPick = {.keys = kPrintMenuKeys, .fold_case = true};

// The bar is painted before each key and again after it, the ending key included, so the line
// chosen shows while it prints.
class PrintMenuView : public BarPickView {
 public:
  explicit PrintMenuView(Thb& thb) : thb_(thb) {}
  int ItemCount() override { return kLines; }
  void Repaint(int selection) override { PaintBar(thb_, selection); }
  BarKeyPress ReadKey() override { return ReadCommandBarKey(thb_.console, thb_.keys); }
  void Help() override { HelpWindow(thb_, kHelpPrinting); }
  void AfterKey(int selection, uint8_t, bool) override { PaintBar(thb_, selection); }

 private:
  Thb& thb_;
};

}  // namespace

int PrintMenuPick(Thb& thb) {
  int selection = 1;
  PrintMenuView view(thb);
  switch (RunBarPick(view, kPrintMenuPick, selection).code) {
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
  if (!SubjectHasRecords(thb)) window.text_attr = NoRecordsAttr(thb);
  thb.windows.WriteInWindow(1, kTextColumn, "Print   ");
  thb.windows.WriteInWindow(2, kTextColumn, "Blank Form    ");
  thb.windows.WriteInWindow(3, kTextColumn, "Quit    ");
  window.text_attr = window.normal_attr;
  for (;;) {
    const int choice = PrintMenuPick(thb);
    if (choice == kQuit) break;
    if (!print(thb, choice == kPrint ? PrintMode::kRecords : PrintMode::kBlankForm)) break;
  }
  thb.windows.CloseWindow();
  // A run's note on the legend line gives way to the data window's legend again.
  ShowLegend(thb, kLegendDataWindow);
}

}  // namespace thb
