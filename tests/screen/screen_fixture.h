// Test fixture of the window layer: a headless PC (any adapter), its video layer after
// InitVideo, and a window layer whose error procedure is recorded before the program ends.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless_console.h"
#include "platform/program_end.h"
#include "screen/video.h"
#include "screen/windows.h"
#include "tests/support/screen_reader.h"

namespace thb::testing {

// The bytes of one screen page, for cell-for-cell comparisons.
inline std::vector<uint8_t> PageBytes(const PcScreen& screen, int page = 0) {
  return ScreenReader(screen).PageBytes(page);
}

// Fills the physical screen with a pattern no window draws, so that every restored cell counts.
inline void FillPattern(PcScreen& screen) {
  uint8_t* p = screen.page(0);
  for (size_t i = 0; i < screen.page_bytes() / 2; ++i) {
    p[2 * i] = static_cast<uint8_t>('a' + i % 26);
    p[2 * i + 1] = static_cast<uint8_t>(0x10 + i % 0x60);
  }
}

class WindowsFixture {
 public:
  explicit WindowsFixture(const WindowConfig& config = WindowConfig::Installer(),
                          const AdapterProfile& profile = AdapterProfile::VgaColour(25),
                          size_t heap_bytes = Heap::kDosHeapBytes)
      : console(profile), video(console), windows(video, config, heap_bytes) {
    video.InitVideo();
  }

  // Starts the layer over a patterned screen (not cleared) and records errors from then on.
  void StartOverPattern() {
    FillPattern(console.Screen());
    windows.InitWindows(0x07, false);
    RecordErrors();
  }
  void RecordErrors() {
    windows.SetErrorProcedure([this](Windows&, int code) { errors.push_back(code); });
  }
  // Runs an operation that must end the program through the error procedure; the code it gave.
  template <typename Operation>
  int ErrorOf(Operation operation) {
    errors.clear();
    try {
      operation();
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.exit_code, 0);
      return errors.empty() ? -1 : errors.back();
    }
    ADD_FAILURE() << "no error raised";
    return 0;
  }

  std::vector<uint8_t> Page() { return PageBytes(console.Screen()); }
  uint8_t Ch(int row, int col) { return console.Screen().ch(row, col); }
  uint8_t Attr(int row, int col) { return console.Screen().attr(row, col); }
  std::string Text(int row, int col, int length) {
    return ScreenReader(console.Screen()).Cells(row, col, length);
  }

  HeadlessConsole console;
  Video video;
  Windows windows;
  std::vector<int> errors;
};

}  // namespace thb::testing
