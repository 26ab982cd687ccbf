// Printing from the print menu on the headless console: the bytes that reach the printer, what the
// user sees while they go (the progress window, the forms count), and what a failing printer
// does: a message box naming it and its reason, the table as it was.
#include "main/print/print_subject.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "main/base/message_box.h"
#include "main/print/print_stream.h"
#include "platform/program_end.h"
#include "tests/main/core/thb_session_fixture.h"

namespace thb {
namespace {

constexpr int kHousehold = 2;

// A printer in memory: it keeps what it is sent, can fail at opening or once it holds a number of
// bytes, and calls a hook at every write (while the progress window is up).
class MemoryPrinter final : public Printer {
 public:
  const std::string& target() const override { return target_; }
  Status Open(std::unique_ptr<PrinterOutput>* output, const PrinterWait& wait) override {
    ++opened;
    if (fail_open) return Status::IoError("Permission denied");
    wait_ = wait;
    *output = std::make_unique<Output>(*this);
    return Status::Ok();
  }

  std::string bytes;
  int opened = 0;
  bool fail_open = false;
  size_t fail_after = std::string::npos;
  std::function<void()> on_write;
  // The first write stalls: the run's wait is asked with these stalls (in seconds) in turn, as a
  // printer that takes nothing would have it asked, until it gives up.
  std::vector<int> stalls;
  bool gave_up = false;

 private:
  class Output final : public PrinterOutput {
   public:
    explicit Output(MemoryPrinter& printer) : printer_(printer) {}
    Status Write(std::string_view data) override {
      if (printer_.on_write) printer_.on_write();
      for (const int seconds : std::exchange(printer_.stalls, {})) {
        if (!printer_.wait_(std::chrono::seconds(seconds))) {
          printer_.gave_up = true;
          return Status::IoError("printing was given up");
        }
      }
      if (printer_.bytes.size() + data.size() > printer_.fail_after) {
        return Status::NoSpace("No space left on device");
      }
      printer_.bytes.append(data);
      return Status::Ok();
    }
    Status Close() override { return Status::Ok(); }

   private:
    MemoryPrinter& printer_;
  };

  std::string target_ = "/var/spool/THB.PRN";
  PrinterWait wait_;
};

class PrintSubjectTest : public ThbSessionTest {
 protected:
  PrintSubjectTest() {
    thb_.printer = &printer_;
    thb_.table.context.subject = kHousehold;
  }
  void AddRecord(std::string_view location, std::string_view item, std::string_view cost) {
    std::string text(kRecordTextCapacity, ' ');
    text.replace(0, location.size(), location);
    text.replace(15, item.size(), item);
    text.replace(131 - cost.size(), cost.size(), cost);
    Record record;
    record.text.Assign(text);
    AppendRecord(thb_.table, record);
  }
  std::string Expected(const std::function<void(const PrintSource&, PrintOutput&)>& print) {
    StringPrintOutput out;
    const RecordList empty;
    const RecordList* list = thb_.table.current_list();
    print(PrintSource{thb_.table.definitions, kHousehold, list ? *list : empty}, out);
    PrintReset(thb_.table.definitions.printer_codes, out);
    return out.bytes();
  }

  MemoryPrinter printer_;
};

TEST_F(PrintSubjectTest, PrintSendsTheReportAndTheResetCodeWhileTheProgressWindowCounts) {
  AddRecord("Kitchen", "Oven", "45000");
  AddRecord("Kitchen", "Fridge", "80000");
  AddRecord("Attic", "Trunk", "5000");
  std::string title_row, counter_row;
  // The last write while the window is up; the reset code follows once it has closed.
  printer_.on_write = [&] {
    if (Cells(11, 11, 38).find_first_not_of(' ') == std::string::npos) return;
    title_row = Cells(11, 11, 38);
    counter_row = Cells(12, 11, 38);
  };
  const std::string screen_before = ScreenBytes();
  EXPECT_TRUE(PrintSubject(thb_, PrintMode::kRecords));
  EXPECT_EQ(printer_.bytes, Expected(&PrintReport));
  EXPECT_EQ(title_row, "      Writing records to Printer      ");
  // Centred between screen columns 11 and 39, not in the window.
  EXPECT_EQ(counter_row, "       Records out: 3                 ");
  // The progress window is closed; the legend line says what went where.
  const size_t legend_row = 80 * 2;
  const std::string screen_after = ScreenBytes();
  EXPECT_EQ(screen_after.substr(0, screen_after.size() - legend_row),
            screen_before.substr(0, screen_before.size() - legend_row));
  EXPECT_EQ(Cells(25, 2, 40), "Printed 3 records to /var/spool/THB.PRN ");
  EXPECT_FALSE(thb_.table.changes.any());
}

TEST_F(PrintSubjectTest, NoRecordsShowsTheMessageAndSendsNothing) {
  std::string box;
  console_.Keys({"x"});
  console_.SetPresentHook([&](const PcScreen&) { box = Cells(23, 4, 19); });
  EXPECT_TRUE(PrintSubject(thb_, PrintMode::kRecords));
  EXPECT_EQ(box, kMessages[kMessageNoRecordsToPrint]);
  EXPECT_EQ(printer_.opened, 1);
  EXPECT_EQ(printer_.bytes, "");
}

struct FormsCountCase {
  std::vector<ScriptEntry> keys;
  int forms;  // -1: Esc, nothing but the reset code
  int beeps;
};

class FormsCountTest : public PrintSubjectTest,
                       public testing::WithParamInterface<FormsCountCase> {};

TEST_P(FormsCountTest, TheCountIsAskedInTheProgressWindow) {
  std::string question, per_page;
  console_.Keys(GetParam().keys);
  console_.SetPresentHook([&](const PcScreen&) {
    if (question.empty()) {
      question = Cells(11, 12, 35);
      per_page = Cells(12, 12, 25);
    }
  });
  EXPECT_TRUE(PrintSubject(thb_, PrintMode::kBlankForm));
  EXPECT_EQ(question, kHowManyForms);
  EXPECT_EQ(per_page, "A page will hold  3 forms");
  const int forms = GetParam().forms;
  EXPECT_EQ(printer_.bytes, forms < 0
                                ? Expected([](const PrintSource&, PrintOutput&) {})
                                : Expected([forms](const PrintSource& source, PrintOutput& out) {
                                    PrintBlankForms(source, forms, out);
                                  }));
  EXPECT_EQ(static_cast<int>(console_.tones().size()), GetParam().beeps);
  EXPECT_EQ(thb_.windows.top_index(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    PrintSubject, FormsCountTest,
    testing::Values(FormsCountCase{{"7", "Enter"}, 7, 0},
                    FormsCountCase{{"Enter"}, 10, 0},  // the count as it stands
                    FormsCountCase{{"Esc"}, -1, 0}, FormsCountCase{{"255", "Enter"}, 255, 0},
                    // Above what the count holds: the beep, and the count is asked again.
                    FormsCountCase{{"300", "Enter", "2", "Enter"}, 2, 1},
                    // A count that does not read as a whole number prints nothing.
                    FormsCountCase{{"1.5", "Enter"}, 0, 0}));

TEST_F(PrintSubjectTest, APrinterThatCannotOpenIsNamedWithItsReason) {
  AddRecord("Kitchen", "Oven", "45000");
  printer_.fail_open = true;
  std::string line1, line2;
  console_.Keys({"x"});
  console_.SetPresentHook([&](const PcScreen&) {
    line1 = Cells(22, 4, 34);
    line2 = Cells(23, 4, 17);
  });
  const auto records_before = thb_.table.current_list()->ToVector();
  EXPECT_FALSE(PrintSubject(thb_, PrintMode::kRecords));
  EXPECT_EQ(line1, "Cannot print to /var/spool/THB.PRN");
  EXPECT_EQ(line2, "Permission denied");
  EXPECT_EQ(thb_.windows.top_index(), 0);
  EXPECT_EQ(thb_.table.current_list()->ToVector(), records_before);
  EXPECT_FALSE(thb_.table.changes.any());
}

TEST_F(PrintSubjectTest, AFailureWhileRecordsPrintStopsThemAndSaysSo) {
  for (int i = 0; i < 50; ++i) AddRecord("Kitchen", "Oven", "45000");
  printer_.fail_after = 2000;
  int writes_after_failure = 0;
  bool failed = false;
  printer_.on_write = [&] {
    if (failed) ++writes_after_failure;
    failed = printer_.bytes.size() > 1500;
  };
  std::string reason;
  console_.Keys({"x"});
  console_.SetPresentHook([&](const PcScreen&) { reason = Cells(23, 4, 23); });
  EXPECT_FALSE(PrintSubject(thb_, PrintMode::kRecords));
  EXPECT_EQ(reason, "No space left on device");
  EXPECT_LT(writes_after_failure, 20) << "the run stops at the failure";
  EXPECT_EQ(thb_.windows.top_index(), 0);
}

}  // namespace
}  // namespace thb

namespace thb {
namespace {

// A printer that takes nothing: after a few seconds the progress window says so on its first
// line, where Esc gives the run up (the message box then names the printer); a shorter stall
// shows nothing and the run goes on; other keys do not give up.
TEST_F(PrintSubjectTest, AStalledPrinterIsToldAndEscGivesItUp) {
  struct Case {
    std::vector<int> stalls;
    std::vector<ScriptEntry> keys;
    bool printed;
    bool told;
  };
  const Case cases[] = {
      {{1, 2}, {}, true, false},
      {{1, 4}, {"Esc", "x"}, false, true},
      {{4, 5, 6}, {"a", "Esc", "x"}, false, true},
      {{4, 1}, {}, true, true},
  };
  AddRecord("Kitchen", "Oven", "45000");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.stalls));
    printer_.bytes.clear();
    printer_.gave_up = false;
    printer_.stalls = c.stalls;
    console_.Keys(c.keys);
    bool told = false;
    std::string after;
    console_.SetPresentHook([&](const PcScreen&) {
      if (Cells(11, 11, 38).find(kPrinterStalled) != std::string::npos) told = true;
      if (told) after = Cells(11, 11, 38);
    });
    EXPECT_EQ(PrintSubject(thb_, PrintMode::kRecords), c.printed);
    EXPECT_EQ(printer_.gave_up, !c.printed);
    EXPECT_EQ(told, c.told);
    if (c.printed && c.told) {
      EXPECT_EQ(after, "      Writing records to Printer      ");
    }
    EXPECT_EQ(thb_.windows.top_index(), 0);
    EXPECT_FALSE(thb_.table.changes.any());
  }
}

// The ending signals break the wait: the end they ask for comes out of the stalled run, to be
// saved as everywhere else.
TEST_F(PrintSubjectTest, AnEndingSignalBreaksTheWait) {
  AddRecord("Kitchen", "Oven", "45000");
  printer_.stalls = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  console_.SignalWhenKeysRunOut(SIGTERM);
  try {
    PrintSubject(thb_, PrintMode::kRecords);
    ADD_FAILURE() << "the run went on";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.signal, SIGTERM);
  }
}

}  // namespace
}  // namespace thb
