// crash_save: kill -9 during saves never leaves THBTable.FIL missing or partial.
//
//   crash_save check DIR [KILLS]
//
// starts a writer in DIR that holds the table lock and saves two 100,000-record tables in turn
// for ever, kills it with SIGKILL at a random moment, and checks that THBTable.FIL is, byte for
// byte, one of the two tables; KILLS times (default 50, or THB_CRASH_KILLS).
//
// The moments are spread over about two saves (the time one save takes is measured first), so
// kills land before, during and after the rename; the seed is printed, and THB_CRASH_SEED
// repeats a run. Exit 0 when every kill left a whole table, 1 otherwise, 2 on misuse.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix_file_system.h"
#include "table/default_table.h"
#include "table/table_file.h"
#include "table/table_lock.h"
#include "table/table_state.h"

namespace thb {
namespace {

constexpr size_t kRecords = 100000;
constexpr int kDefaultKills = 50;

using Clock = std::chrono::steady_clock;

// One of the two tables: the default table and 100,000 records of Household Inventory whose
// texts tell the two apart.
TableState Table(char generation) {
  TableState state;
  state.definitions = DefaultTable();
  PrepareListsAndRoutines(state);
  state.context.subject = 2;
  for (size_t i = 0; i < kRecords; ++i) {
    Record record;
    record.subject = 2;
    record.text.Assign(std::string(1, generation) + " record " + std::to_string(i) +
                       " of the crash test, long enough to fill its fields");
    AppendRecord(state, record);
  }
  return state;
}

// The whole file in one read (a byte-wise stream takes seconds over 25 MB under the sanitizers).
std::vector<uint8_t> ReadFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  struct stat st {};
  if (::fstat(fd, &st) == 0) {
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    bytes.resize(done);
  }
  ::close(fd);
  return bytes;
}

// The writer: holds the table lock as every writer does, and saves the two tables in turn until
// it is killed. It runs in a child forked from the check, so the tables are built only once.
[[noreturn]] void Write(const std::string& dir, const TableState (&tables)[2]) {
  PosixFileSystem fs;
  std::unique_ptr<TableLock> lock;
  if (!LockTableForWriting(fs, dir, &lock).ok()) std::_Exit(3);
  for (int turn = 1;; turn ^= 1) {
    if (!SaveTable(fs, dir, tables[turn]).ok()) std::_Exit(4);
  }
}

int Check(const std::string& dir, int kills) {
  std::filesystem::create_directories(dir);
  PosixFileSystem fs;
  const TableState tables[2] = {Table('A'), Table('B')};
  const std::vector<uint8_t> old_table = EncodeTable(tables[0]);
  const std::vector<uint8_t> new_table = EncodeTable(tables[1]);
  // The first table is in place before the writer starts, and one save is timed.
  const Clock::time_point before = Clock::now();
  if (!SaveTable(fs, dir, tables[0]).ok()) {
    std::cerr << "crash_save: cannot save in " << dir << "\n";
    return 2;
  }
  const auto save_time =
      std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - before);

  const char* seed_text = std::getenv("THB_CRASH_SEED");
  const unsigned seed = seed_text ? static_cast<unsigned>(std::strtoul(seed_text, nullptr, 10))
                                  : std::random_device{}();
  std::mt19937 random(seed);
  std::uniform_int_distribution<long long> moment(0, 2 * save_time.count());
  std::cout << "crash_save: " << kills << " kills of a writer saving " << kRecords << " records ("
            << old_table.size() << " bytes, one save " << save_time.count() / 1000 << " ms), seed "
            << seed << std::endl;

  const std::string table_path = dir + "/" + std::string(kTableFileName);
  int whole = 0;
  for (int kill = 1; kill <= kills; ++kill) {
    const pid_t writer = ::fork();
    if (writer == 0) Write(dir, tables);
    if (writer < 0) {
      std::cerr << "crash_save: the writer did not start\n";
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    ::kill(writer, SIGKILL);
    int status = 0;
    ::waitpid(writer, &status, 0);
    if (!WIFSIGNALED(status)) {
      std::cerr << "crash_save: the writer ended by itself (status " << status << ")\n";
      return 1;
    }
    const std::vector<uint8_t> found = ReadFile(table_path);
    if (found != old_table && found != new_table) {
      std::cerr << "crash_save: after kill " << kill << " THBTable.FIL holds " << found.size()
                << " bytes that are neither table (seed " << seed << ")\n";
      return 1;
    }
    ++whole;
  }
  std::cout << "crash_save: THBTable.FIL was a whole table after each of " << whole << " kills"
            << std::endl;
  return 0;
}

}  // namespace
}  // namespace thb

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "check" && (argc == 3 || argc == 4)) {
    int kills = thb::kDefaultKills;
    if (const char* setting = std::getenv("THB_CRASH_KILLS")) kills = std::atoi(setting);
    if (argc == 4) kills = std::atoi(argv[3]);
    if (kills < 1) {
      std::cerr << "crash_save: the number of kills must be 1 or more\n";
      return 2;
    }
    return thb::Check(argv[2], kills);
  }
  std::cerr << "usage: crash_save check DIR [KILLS]\n";
  return 2;
}
