// The printer sink: a file is appended to, a command is fed through a pipe, and every way either
// can fail comes back as a failure with the system's reason, never as success and never as a
// SIGPIPE that ends the program.
#include "platform/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace thb {
namespace {

class PrinterTest : public testing::Test {
 protected:
  std::string Path(const std::string& name) const { return temp_.File(name); }
  std::string Contents(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Opens the printer of the setting, writes `bytes` and closes; the first failure.
  Status Print(const std::string& setting, const std::string& bytes) {
    std::unique_ptr<Printer> printer = PrinterFromSetting(setting.c_str(), dir_);
    std::unique_ptr<PrinterOutput> out;
    Status status = printer->Open(&out);
    if (!status.ok()) return status;
    status = out->Write(bytes);
    Status closed = out->Close();
    return status.ok() ? closed : status;
  }

  TempDir temp_{"prn"};
  const std::string dir_ = temp_.path();
};

TEST_F(PrinterTest, WithoutASettingAppendsToThbPrnInTheDirectory) {
  EXPECT_EQ(PrinterFromSetting(nullptr, dir_)->target(), Path("THB.PRN"));
  EXPECT_EQ(PrinterFromSetting("", dir_)->target(), Path("THB.PRN"));
  ASSERT_TRUE(Print("", "one\r\n").ok());
  ASSERT_TRUE(Print("", std::string("two\x1b@\0", 6)).ok());
  EXPECT_EQ(Contents("THB.PRN"), std::string("one\r\ntwo\x1b@\0", 11));
}

TEST_F(PrinterTest, AFileIsAppendedToAndACommandGetsTheBytesOnItsInput) {
  const std::string big(300 * 1024, 'x');  // several buffers' worth
  ASSERT_TRUE(Print(Path("out.prn"), big).ok());
  EXPECT_EQ(Contents("out.prn").size(), big.size());
  const Status piped = Print("|cat > '" + Path("piped.prn") + "'", big + "end");
  ASSERT_TRUE(piped.ok()) << piped.ToString();
  EXPECT_EQ(Contents("piped.prn"), big + "end");
  EXPECT_EQ(PrinterFromSetting("|lp -o raw", dir_)->target(), "|lp -o raw");
}

TEST_F(PrinterTest, ARelativeFileAndACommandAreTakenInTheTableDirectory) {
  EXPECT_EQ(PrinterFromSetting("report.prn", dir_)->target(), Path("report.prn"));
  ASSERT_TRUE(Print("report.prn", "one").ok());
  EXPECT_EQ(Contents("report.prn"), "one");
  const Status piped = Print("|cat > piped.prn; pwd > where", "two");
  ASSERT_TRUE(piped.ok()) << piped.ToString();
  EXPECT_EQ(Contents("piped.prn"), "two");
  EXPECT_EQ(std::filesystem::canonical(Contents("where").substr(0, Contents("where").find('\n'))),
            std::filesystem::canonical(dir_));
  // The current directory's names are as the user gave them.
  EXPECT_EQ(PrinterFromSetting("report.prn", ".")->target(), "report.prn");
}

struct FailureCase {
  std::string name;
  std::string setting;  // "@" stands for the scratch directory
  size_t bytes;         // how much is printed
  std::string reason;   // a part of the message
};

class PrinterFailureTest : public PrinterTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(PrinterFailureTest, IsReportedWithTheSystemsReason) {
  std::string setting = GetParam().setting;
  if (const size_t at = setting.find('@'); at != std::string::npos) setting.replace(at, 1, dir_);
  std::ofstream(Path("plain")) << "a file, not a directory";
  // However the command ends, the program goes on: SIGPIPE is not what ends this test.
  const Status status = Print(setting, std::string(GetParam().bytes, 'x'));
  EXPECT_FALSE(status.ok()) << GetParam().name;
  EXPECT_NE(status.message().find(GetParam().reason), std::string::npos)
      << GetParam().name << ": " << status.message();
  // The program's own SIGPIPE handling is as it was.
  struct sigaction now {};
  sigaction(SIGPIPE, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

INSTANTIATE_TEST_SUITE_P(
    Printer, PrinterFailureTest,
    testing::Values(
        FailureCase{"missing directory", "@/no/such/THB.PRN", 10, "No such file or directory"},
        FailureCase{"a file where the directory should be", "@/plain/THB.PRN", 10,
                    "Not a directory"},
        FailureCase{"a directory as the printer", "@", 10, "Is a directory"},
        FailureCase{"full disk", "/dev/full", 10, "No space left on device"},
        FailureCase{"command that cannot start", "|/nonexistent/thb-printer-command", 10,
                    "exit status 127: "},
        FailureCase{"command that fails", "|cat >/dev/null; echo out of paper >&2; exit 3", 10,
                    "exit status 3: out of paper"},
        FailureCase{"command that stops reading", "|exec true", 1024 * 1024, "Broken pipe"},
        FailureCase{"no command behind the bar", "|  ", 10, "no command follows the \"|\""}),
    [](const testing::TestParamInfo<FailureCase>& param_info) {
      std::string name;
      for (char c : param_info.param.name)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST_F(PrinterTest, AWriteAfterAFailureFailsTheSameWay) {
  std::unique_ptr<Printer> printer = PrinterFromSetting("/dev/full", dir_);
  std::unique_ptr<PrinterOutput> out;
  ASSERT_TRUE(printer->Open(&out).ok());
  Status first = out->Write(std::string(128 * 1024, 'x'));
  EXPECT_TRUE(first.IsNoSpace());
  EXPECT_TRUE(out->Write("more").IsNoSpace());
  EXPECT_TRUE(out->Close().IsNoSpace());
  EXPECT_TRUE(out->Close().IsNoSpace());
}

}  // namespace
}  // namespace thb

namespace thb {
namespace {

// A printer never holds the program: a FIFO that nobody reads is refused at once, and one whose
// reader takes nothing, or a command that never ends, hands the wait to the run (which here
// gives up at the first call, as Esc does); the run then ends without waiting on.
struct StallCase {
  std::string name;
  std::string setting;  // "@" stands for the scratch directory
  size_t bytes;
  bool open_fails;    // refused at the open
  std::string phase;  // where the wait gives up: "write" or "close"
};

class PrinterStallTest : public PrinterTest, public testing::WithParamInterface<StallCase> {};

TEST_P(PrinterStallTest, NeverHoldsTheProgram) {
  const StallCase& c = GetParam();
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  // A reader that never reads, where the case wants one.
  int reader = -1;
  if (c.name == "a FIFO whose reader takes nothing") {
    reader = ::open(Path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
  }
  std::string setting = c.setting;
  if (const size_t at = setting.find('@'); at != std::string::npos) setting.replace(at, 1, dir_);
  std::unique_ptr<Printer> printer = PrinterFromSetting(setting.c_str(), dir_);
  std::string phase = "write";
  std::vector<std::chrono::milliseconds> asked;
  std::unique_ptr<PrinterOutput> out;
  const Status opened = printer->Open(&out, [&](std::chrono::milliseconds stalled) {
    asked.push_back(stalled);
    return false;
  });
  if (c.open_fails) {
    EXPECT_FALSE(opened.ok());
    EXPECT_NE(opened.message().find("nothing is reading"), std::string::npos) << opened.message();
    return;
  }
  ASSERT_TRUE(opened.ok()) << opened.ToString();
  Status status = out->Write(std::string(c.bytes, 'x'));
  if (status.ok()) {
    phase = "close";
    status = out->Close();
  }
  EXPECT_EQ(phase, c.phase);
  EXPECT_FALSE(status.ok());
  EXPECT_NE(status.message().find("given up"), std::string::npos) << status.message();
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_TRUE(out->Close().message() == status.message());
  if (reader >= 0) ::close(reader);
}

INSTANTIATE_TEST_SUITE_P(Printer, PrinterStallTest,
                         testing::Values(StallCase{"a FIFO nobody reads", "@/fifo", 10, true, ""},
                                         StallCase{"a FIFO whose reader takes nothing", "@/fifo",
                                                   1024 * 1024, false, "write"},
                                         StallCase{"a command that never reads", "|sleep 600",
                                                   1024 * 1024, false, "write"},
                                         StallCase{"a command that never ends", "|sleep 600", 10,
                                                   false, "close"}),
                         [](const testing::TestParamInfo<StallCase>& param_info) {
                           std::string name;
                           for (char c : param_info.param.name)
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

// A printout file made anew is as private as the table it comes from; one that exists keeps its
// permissions (it is appended to).
TEST_F(PrinterTest, ANewPrintoutFileGetsNoMorePermissionThanTheTable) {
  const mode_t old_mask = ::umask(022);
  std::unique_ptr<Printer> printer = PrinterFromSetting(nullptr, dir_);
  printer->LimitNewFileMode(0600);
  std::unique_ptr<PrinterOutput> out;
  ASSERT_TRUE(printer->Open(&out).ok());
  ASSERT_TRUE(out->Write("x").ok());
  ASSERT_TRUE(out->Close().ok());
  ::umask(old_mask);
  struct stat st {};
  ASSERT_EQ(::stat(Path("THB.PRN").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A run dropped unclosed (unwound by the end a signal asks for) ends its command and all the
// command started, rather than waiting for it.
TEST_F(PrinterTest, ADroppedRunEndsItsCommandAndWhatItStarted) {
  const std::string pid_file = Path("pid");
  std::unique_ptr<Printer> printer =
      PrinterFromSetting(("|sleep 600 & echo $! > '" + pid_file + "'; wait").c_str(), dir_);
  std::unique_ptr<PrinterOutput> out;
  ASSERT_TRUE(printer->Open(&out, [](std::chrono::milliseconds) { return true; }).ok());
  ASSERT_TRUE(out->Write("x").ok());
  pid_t sleeper = 0;
  while (sleeper == 0) {  // the shell writes it as it starts the sleep
    std::ifstream in(pid_file);
    in >> sleeper;
    if (sleeper == 0) ::usleep(10000);
  }
  const auto dropped = std::chrono::steady_clock::now();
  out.reset();
  // The sleep, a grandchild, is gone (reaped, or a zombie no longer running). The signal was
  // sent before reset returned; its end is waited for as proof, never for ten minutes.
  auto running = [&] {
    std::ifstream stat("/proc/" + std::to_string(sleeper) + "/stat");
    std::string pid, comm, state;
    stat >> pid >> comm >> state;
    return stat && state != "Z";
  };
  while (running() && std::chrono::steady_clock::now() - dropped < std::chrono::seconds(60)) {
    ::usleep(10000);
  }
  EXPECT_FALSE(running());
}

}  // namespace
}  // namespace thb
