#include "main/print/print_subject.h"

#include <charconv>
#include <cstdio>
#include <memory>
#include <string>

#include "main/core/message_box.h"
#include "main/core/thb_state.h"
#include "main/edit/edit_field.h"
#include "main/edit/field_routines.h"
#include "main/print/print_stream.h"
#include "screen/keys.h"
#include "screen/video_state.h"
#include "table/field_type.h"

namespace thb {
namespace {

// The progress window: fixed on the screen, in the colours and frame of the Output window.
constexpr int kProgressRow = 10;
constexpr int kProgressColumn = 10;
constexpr int kProgressHeight = 4;
constexpr int kProgressWidth = 40;
// "Records out: n" is centred between these screen columns, on this screen row.
constexpr int kCounterRow = 12;
constexpr int kCounterLeft = 11;
constexpr int kCounterRight = 39;
// The forms dialogue.
constexpr int kQuestionColumn = 2;
constexpr int kCountRow = 1;
constexpr int kCountColumn = 30;
constexpr std::string_view kStartingCount = " 10";

// The stream on its way to the printer; the first failure is kept and stops the rest.
class PrinterPrintOutput final : public PrintOutput {
 public:
  explicit PrinterPrintOutput(PrinterOutput& printer) : printer_(printer) {}
  void Send(std::string_view bytes) override {
    if (status_.ok()) status_ = printer_.Write(bytes);
  }
  bool failed() const { return !status_.ok(); }
  const Status& status() const { return status_; }
  // Ends the run; the first failure wins.
  Status Close() {
    Status closed = printer_.Close();
    return status_.ok() ? closed : status_;
  }

 private:
  PrinterOutput& printer_;
  Status status_;
};

void OpenProgressWindow(Thb& thb) {
  const WindowDescriptor& d = thb.descriptor(kOutputWindow);
  thb.windows.OpenWindow(kProgressRow, kProgressColumn, kProgressHeight, kProgressWidth, d.attr,
                         d.border_attr, d.border, kOutputWindow);
}

// The screen goes out while records print once a tick of the clock has passed, so the count
// moves on without a terminal write per record.
class ProgressPresenter {
 public:
  explicit ProgressPresenter(Console& console) : console_(console), tick_(console.BiosTicks()) {}
  void Update() {
    const uint32_t now = console_.BiosTicks();
    if (now == tick_) return;
    tick_ = now;
    console_.Present();
  }

 private:
  Console& console_;
  uint32_t tick_;
};

// False when there was nothing to print: then not even the reset code is sent.
bool PrintRecords(Thb& thb, const RecordList* list, PrinterPrintOutput& out) {
  if (list == nullptr || list->empty()) {
    MessageBox(thb, kOutputWindow, kMessageNoRecordsToPrint);
    return false;
  }
  OpenProgressWindow(thb);
  thb.windows.WriteCentredInWindow(1, kWritingRecords);
  const PrintSource source{thb.table.definitions, thb.table.context.subject, *list};
  ReportPrinter report(source, out);
  ProgressPresenter progress(thb.console);
  report.Begin();
  for (size_t i = 0; i < list->size() && !out.failed(); ++i) {
    const std::string counter = std::string(kRecordsOut) + std::to_string(i + 1);
    thb.video.WriteCentred(kCounterRow, kCounterLeft, kCounterRight, kKeepAttributes, counter);
    progress.Update();
    report.Record(i);
  }
  if (!out.failed()) report.End();
  thb.windows.CloseWindow();
  return true;
}

// The count as a whole number; anything else reads as 0.
int ReadCount(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  int count = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (error != std::errc() || end != text.data() + text.size() || count < 0) return 0;
  return count;
}

void PrintForms(Thb& thb, const RecordList* list, PrinterPrintOutput& out) {
  const RecordList none;
  const PrintSource source{thb.table.definitions, thb.table.context.subject,
                           list != nullptr ? *list : none};
  OpenProgressWindow(thb);
  thb.windows.WriteInWindow(1, kQuestionColumn, kHowManyForms);
  char per_page[16];
  std::snprintf(per_page, sizeof per_page, "%2d", BlankFormsPerPage(source.definition()));
  thb.windows.WriteInWindow(2, kQuestionColumn,
                            std::string(kPageWillHold) + per_page + std::string(kFormsWord));
  std::string text(kStartingCount);
  int count = 0;
  for (;;) {
    text = ShortEntry(thb, kEnterMode, static_cast<uint8_t>(FieldType::kNumber), kCountRow,
                      kCountColumn, text);
    if (thb.editor.last_entry_key == command_key::kEsc) {
      thb.windows.CloseWindow();
      return;
    }
    count = ReadCount(text);
    if (count <= kMostForms) break;
    Beep(thb.console);
  }
  PrintBlankForms(source, count, out);
  thb.windows.CloseWindow();
}

}  // namespace

bool PrintSubject(Thb& thb, PrintMode mode) {
  std::unique_ptr<Printer> fallback;
  Printer* printer = thb.printer;
  if (printer == nullptr) {
    fallback = PrinterFromSetting(nullptr, thb.directory);
    printer = fallback.get();
  }
  std::unique_ptr<PrinterOutput> printer_output;
  Status status = printer->Open(&printer_output);
  if (status.ok()) {
    PrinterPrintOutput out(*printer_output);
    const RecordList* list = thb.table.current_list();
    bool printed = true;
    if (mode == PrintMode::kRecords) {
      printed = PrintRecords(thb, list, out);
    } else {
      PrintForms(thb, list, out);
    }
    if (printed) PrintReset(thb.table.definitions.printer_codes, out);
    status = out.Close();
  }
  if (status.ok()) return true;
  MessageBoxLines(thb, kOutputWindow,
                  {std::string(kCannotPrintTo) + printer->target(), status.message()});
  return false;
}

}  // namespace thb
