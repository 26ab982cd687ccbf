#include "main/print/print_subject.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "main/base/legends.h"
#include "main/base/message_box.h"
#include "main/base/thb_state.h"
#include "main/edit/edit_field.h"
#include "main/edit/field_routines.h"
#include "main/print/print_stream.h"
#include "platform/pc_screen.h"
#include "screen/keys.h"
#include "screen/video_state.h"
#include "table/field_type.h"
#include "table/table_file.h"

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
constexpr int kProgressInterior = kProgressWidth - 2;
// How long a printer may take nothing before the progress window says so.
constexpr std::chrono::seconds kStallNoticeAfter{3};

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

// Into the progress window, which is up. Returns how many records went out.
size_t PrintRecords(Thb& thb, const RecordList* list, PrinterPrintOutput& out) {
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
  return list->size();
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

// Returns how many forms went out; none after Esc.
int PrintForms(Thb& thb, const RecordList* list, PrinterPrintOutput& out) {
  const RecordList none;
  const PrintSource source{thb.table.definitions, thb.table.context.subject,
                           list != nullptr ? *list : none};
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
    if (thb.editor.last_entry_key == command_key::kEsc) return 0;
    count = ReadCount(text);
    if (count <= kMostForms) break;
    Beep(thb.console);
  }
  PrintBlankForms(source, count, out);
  return count;
}

// Where the run went, named as the user set it; a file beside the table by its own name.
std::string PrintedTo(const Thb& thb, const Printer& printer) {
  std::string where = printer.target();
  const std::string beside = thb.directory + "/";
  if (where.size() > beside.size() && where.compare(0, beside.size(), beside) == 0) {
    where.erase(0, beside.size());
  }
  return where;
}

// After a run the key-legend line says what went where ("Printed 14 records to THB.PRN"),
// until the print menu closes and the legend comes back.
void ShowPrintedNote(Thb& thb, size_t count, std::string_view one, std::string_view many,
                     const Printer& printer) {
  std::string note = std::string(kPrintedStart) + std::to_string(count) + " " +
                     std::string(count == 1 ? one : many) + std::string(kPrintedTo) +
                     PrintedTo(thb, printer);
  const size_t room = static_cast<size_t>(PcScreen::kColumns - kLegendColumn);
  if (note.size() > room) note = "..." + note.substr(note.size() - (room - 3));
  note.resize(room, ' ');
  thb.video.WriteAt(thb.bottom_row(), kLegendColumn, thb.descriptor(kStatusWindow).attr, note);
}

// What the run does while the printer takes nothing: the screen stays live, an ending signal ends
// the run as it does elsewhere (the key reader's poll throws it), and once the printer has taken
// nothing for a few seconds the progress window says so on its first line, where Esc gives up.
// Other keys wait for later, as the keyboard buffer keeps them.
class StallWatch {
 public:
  StallWatch(Thb& thb, std::function<void()> first_line)
      : thb_(thb), first_line_(std::move(first_line)) {}

  bool operator()(std::chrono::milliseconds stalled) {
    const bool waiting = thb_.console.KeyWaiting();
    if (stalled < kStallNoticeAfter) {
      if (shown_) ShowFirstLine(false);
      return true;
    }
    if (!shown_) ShowFirstLine(true);
    if (waiting && thb_.console.ReadKey().ch == command_key::kEsc) return false;
    return true;
  }

 private:
  void ShowFirstLine(bool stalled) {
    // The window that is up is the progress window, opened before the printer was.
    thb_.windows.WriteInWindow(1, 1, std::string(kProgressInterior, ' '));
    if (stalled) {
      thb_.windows.WriteCentredInWindow(1, kPrinterStalled);
    } else if (first_line_) {
      first_line_();
    }
    shown_ = stalled;
    thb_.console.Present();
  }

  Thb& thb_;
  std::function<void()> first_line_;
  bool shown_ = false;
};

bool Failed(Thb& thb, const Printer& printer, const Status& status) {
  MessageBoxLines(thb, kOutputWindow,
                  {std::string(kCannotPrintTo) + printer.target(), status.message()});
  return false;
}

}  // namespace

bool PrintSubject(Thb& thb, PrintMode mode) {
  std::unique_ptr<Printer> fallback;
  Printer* printer = thb.printer;
  if (printer == nullptr) {
    fallback = PrinterFromSetting(nullptr, thb.directory);
    printer = fallback.get();
  }
  StallWatch watch(thb, [&thb, mode] {
    if (mode == PrintMode::kRecords) {
      thb.windows.WriteCentredInWindow(1, kWritingRecords);
    } else {
      thb.windows.WriteInWindow(1, kQuestionColumn, kHowManyForms);
    }
  });
  // A printout made anew is as private as the table it comes from.
  if (std::string name; FindTableFile(thb.files, thb.directory, &name).ok()) {
    if (FileInfo table; thb.files.Inspect(JoinPath(thb.directory, name), &table).ok()) {
      printer->LimitNewFileMode(table.mode);
    }
  }
  std::unique_ptr<PrinterOutput> printer_output;
  Status status = printer->Open(&printer_output, std::ref(watch));
  if (!status.ok()) return Failed(thb, *printer, status);
  const RecordList* list = thb.table.current_list();
  if (mode == PrintMode::kRecords && (list == nullptr || list->empty())) {
    // Nothing is sent; the run is dropped, and a command that was started for it is ended.
    MessageBox(thb, kOutputWindow, kMessageNoRecordsToPrint);
    return true;
  }
  // The progress window is up until the printer has taken the last byte (a command has ended):
  // what happens meanwhile is seen, and a stall is told there.
  OpenProgressWindow(thb);
  PrinterPrintOutput out(*printer_output);
  size_t records = 0;
  int forms = 0;
  if (mode == PrintMode::kRecords) {
    records = PrintRecords(thb, list, out);
  } else {
    forms = PrintForms(thb, list, out);
  }
  PrintReset(thb.table.definitions.printer_codes, out);
  status = out.Close();
  thb.windows.CloseWindow();
  if (status.ok()) {
    if (records > 0) ShowPrintedNote(thb, records, kRecordWord, kRecordsWord, *printer);
    if (forms > 0) {
      ShowPrintedNote(thb, static_cast<size_t>(forms), kBlankFormWord, kBlankFormsWord, *printer);
    }
    return true;
  }
  return Failed(thb, *printer, status);
}

}  // namespace thb
