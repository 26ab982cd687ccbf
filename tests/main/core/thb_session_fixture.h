// A thb session on the headless console with the default table in memory, the video detected
// and the window layer started: the pieces of the user interface can be run one at a time.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/base/thb_state.h"
#include "platform/headless_console.h"
#include "platform/posix_file_system.h"
#include "table/default_table.h"
#include "table/table_state.h"
#include "tests/support/key_script.h"
#include "tests/support/screen_reader.h"

namespace thb {

class ThbSessionTest : public ::testing::Test {
 protected:
  ThbSessionTest() : thb_(console_, files_, "/nonexistent-thb-directory") {
    thb_.table.definitions = DefaultTable();
    PrepareListsAndRoutines(thb_.table);
    thb_.video.InitVideo();
    thb_.windows.InitWindows(0x07, true);
  }

  void Keys(const KeyScript& keys) { console_.Keys(keys.entries()); }
  ScreenReader screen() { return ScreenReader(console_.Screen()); }
  // The text of `length` cells of a row from `col`, as code page 437 bytes.
  std::string Cells(int row, int col, int length) { return screen().Cells(row, col, length); }
  uint8_t Attr(int row, int col) const { return console_.Attr(row, col); }
  // Every cell and attribute of the screen, to compare before and after.
  std::string ScreenBytes() {
    const std::vector<uint8_t> bytes = screen().PageBytes();
    return std::string(bytes.begin(), bytes.end());
  }

  HeadlessConsole console_;
  PosixFileSystem files_;
  Thb thb_;
};

}  // namespace thb
