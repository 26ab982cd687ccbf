// thb_bench_run DIR [ROUNDS]: one run of thb, in this fresh process, over the table file in DIR,
// on a console that times each key: the title screen, Household Inventory opened from the main
// menu (its sort and first screen), ROUNDS times Down and Up, a record modified and left with Esc
// (so that the table is saved), the data window left and "exit to DOS" (the save). Between the
// browsing and the change, the subject's list (F5), ROUNDS times Down and Up in it, one filter
// letter, and Esc back; before the letter, the bar to the Value column and F5 twice (the sort by
// it, then the other way round). Each screen is
// also rendered for an 80 x 25 terminal, as the terminal console would, to count the bytes a
// browse key sends against a full repaint. THB_BACKUPS is taken as thb takes it (the backup
// generations the save keeps). Prints one "name value" line per figure:
//   open_ms      from the Enter that opens the subject to its first screen presented
//   key_ms       the mean from a browse key to its screen presented
//   save_ms      from the Enter on "exit to DOS" to the end of the run (the table written)
//   peak_kb      the process's peak resident memory (VmHWM)
//   key_bytes    the mean bytes sent for a browse key
//   repaint_bytes the bytes of a full repaint of the data window
//   list_open_ms from F5 in the data window to the list's first screen presented
//   list_key_ms  the mean from a browse key in the list to its screen presented
//   list_key_bytes the mean bytes sent for a browse key in the list
//   list_repaint_bytes the bytes of a full repaint of the list
//   list_sort_ms from F5 on the Value column to its screen (the column's one sort)
//   list_resort_ms from F5 again to its screen (the other way round, no sort)
//   list_filter_ms from the first filter letter typed to its screen (every record read)
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "main/base/thb_state.h"
#include "main/core/thb_program.h"
#include "platform/headless_console.h"
#include "platform/posix_file_system.h"
#include "platform/program_end.h"
#include "platform/renderer.h"
#include "platform/settings.h"
#include "table/table_backups.h"

namespace {

using Clock = std::chrono::steady_clock;

// Times from each key handed over to the first screen presented after it, and the bytes the
// renderer sends for the screens of each key.
class TimedConsole : public thb::HeadlessConsole {
 public:
  TimedConsole() { renderer_.SetTerminalSize(thb::PcScreen::kMinRows, 80); }

  thb::PcKey ReadKey() override {
    const thb::PcKey key = HeadlessConsole::ReadKey();
    taken_.push_back(Clock::now());
    ready_.push_back(std::nullopt);
    bytes_.push_back(0);
    return key;
  }
  void Present() override {
    HeadlessConsole::Present();
    std::string out;
    renderer_.Render(Screen(), out);
    if (taken_.empty()) return;
    bytes_.back() += out.size();
    if (ready_.back()) return;
    ready_.back() = Clock::now();
    if (taken_.size() - 1 == repaint_key_) repaint_bytes_ = RepaintBytes();
    if (taken_.size() - 1 == list_repaint_key_) list_repaint_bytes_ = RepaintBytes();
  }
  // The full repaints are measured on the screens of these keys (outside their time): one of
  // the data window's, one of the list's.
  void MeasureRepaintAt(size_t key, size_t list_key) {
    repaint_key_ = key;
    list_repaint_key_ = list_key;
  }
  size_t repaint_bytes() const { return repaint_bytes_; }
  size_t list_repaint_bytes() const { return list_repaint_bytes_; }
  // The bytes of repainting the whole screen as it is now.
  size_t RepaintBytes() {
    thb::Renderer fresh;
    fresh.SetTerminalSize(thb::PcScreen::kMinRows, 80);
    std::string out;
    fresh.Render(Screen(), out);
    return out.size();
  }

  size_t keys() const { return taken_.size(); }
  double Milliseconds(size_t key) const {
    if (!ready_[key]) return 0;
    return std::chrono::duration<double, std::milli>(*ready_[key] - taken_[key]).count();
  }
  double MillisecondsUntil(size_t key, Clock::time_point end) const {
    return std::chrono::duration<double, std::milli>(end - taken_[key]).count();
  }
  size_t Bytes(size_t key) const { return bytes_[key]; }

 private:
  thb::Renderer renderer_;
  std::vector<Clock::time_point> taken_;
  std::vector<std::optional<Clock::time_point>> ready_;
  std::vector<size_t> bytes_;
  size_t repaint_key_ = 0;
  size_t repaint_bytes_ = 0;
  size_t list_repaint_key_ = 0;
  size_t list_repaint_bytes_ = 0;
};

// The peak resident memory of this process image. getrusage's figure is no use here: it keeps the
// peak of the process that started this one, before the exec (a script's interpreter).
long PeakKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

// Right from the list's first column to Household Inventory's Value, the eighth.
constexpr int kRightsToValue = 7;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: thb_bench_run DIR [ROUNDS]\n";
    return 2;
  }
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 100;
  TimedConsole console;
  // Title screen; the bar down to Household Inventory; Enter opens it.
  std::vector<thb::ScriptEntry> keys = {"Enter", "Down", "Down", "Enter"};
  const size_t open_key = keys.size() - 1;
  const size_t first_browse = keys.size();
  for (int i = 0; i < rounds; ++i) {
    keys.push_back("Down");
    keys.push_back("Up");
  }
  const size_t last_browse = keys.size();
  // The list of the subject (F5), the same browse keys in it, one filter letter, back with Esc.
  keys.push_back("F5");
  const size_t list_key = keys.size() - 1;
  const size_t first_list_browse = keys.size();
  for (int i = 0; i < rounds; ++i) {
    keys.push_back("Down");
    keys.push_back("Up");
  }
  const size_t last_list_browse = keys.size();
  for (int i = 0; i < kRightsToValue; ++i) keys.push_back("Right");
  keys.push_back("F5");
  const size_t sort_key = keys.size() - 1;
  keys.push_back("F5");
  const size_t resort_key = keys.size() - 1;
  keys.push_back("k");
  const size_t filter_key = keys.size() - 1;
  keys.push_back("Esc");
  // Modify the first record and leave it with Esc: the table counts as changed.
  for (const char* key : {"Enter", "Esc", "F10", "End", "Enter"}) keys.push_back(key);
  console.Keys(keys);
  console.MeasureRepaintAt(first_browse, first_list_browse);

  thb::PosixFileSystem files;
  Clock::time_point end;
  {
    thb::Thb session(console, files, argv[1]);
    // As thb takes it: how many backup generations the save keeps.
    const std::optional<std::string> backups = thb::ReadSetting(thb::kBackupsSetting);
    if (const std::optional<int> generations =
            thb::ParseBackupGenerations(backups ? backups->c_str() : nullptr)) {
      session.backup_generations = *generations;
    }
    try {
      thb::RunThb(session);
    } catch (const thb::ProgramEnd& e) {
      std::cerr << "thb_bench_run: thb ended with code " << e.exit_code << "\n";
      return 1;
    } catch (const thb::KeyScriptExhausted&) {
      std::cerr << "thb_bench_run: thb did not end where expected\n";
      return 1;
    }
    end = Clock::now();
  }
  if (console.keys() != keys.size()) {
    std::cerr << "thb_bench_run: " << console.keys() << " keys read of " << keys.size() << "\n";
    return 1;
  }
  double browse_ms = 0;
  size_t browse_bytes = 0;
  for (size_t k = first_browse; k < last_browse; ++k) {
    browse_ms += console.Milliseconds(k);
    browse_bytes += console.Bytes(k);
  }
  const double presses = static_cast<double>(last_browse - first_browse);
  double list_browse_ms = 0;
  size_t list_browse_bytes = 0;
  for (size_t k = first_list_browse; k < last_list_browse; ++k) {
    list_browse_ms += console.Milliseconds(k);
    list_browse_bytes += console.Bytes(k);
  }
  const double list_presses = static_cast<double>(last_list_browse - first_list_browse);
  std::cout << "open_ms " << console.Milliseconds(open_key) << "\n"
            << "key_ms " << browse_ms / presses << "\n"
            << "save_ms " << console.MillisecondsUntil(keys.size() - 1, end) << "\n"
            << "peak_kb " << PeakKilobytes() << "\n"
            << "key_bytes " << static_cast<double>(browse_bytes) / presses << "\n"
            << "repaint_bytes " << console.repaint_bytes() << "\n"
            << "list_open_ms " << console.Milliseconds(list_key) << "\n"
            << "list_key_ms " << list_browse_ms / list_presses << "\n"
            << "list_key_bytes " << static_cast<double>(list_browse_bytes) / list_presses << "\n"
            << "list_repaint_bytes " << console.list_repaint_bytes() << "\n"
            << "list_sort_ms " << console.Milliseconds(sort_key) << "\n"
            << "list_resort_ms " << console.Milliseconds(resort_key) << "\n"
            << "list_filter_ms " << console.Milliseconds(filter_key) << "\n";
  return 0;
}
