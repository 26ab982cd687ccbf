// Messages broken into a window's lines: at the last blank that fits, the blank dropped; a run
// with no blank cut at the width; nothing of the text lost or doubled.
#include "screen/wrapped_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace thb {
namespace {

TEST(WrappedLines, BreaksAtBlanksAndCutsWhatHasNone) {
  struct Case {
    std::string text;
    size_t width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", 10, {""}},
      {"fits", 10, {"fits"}},
      {"exactly10!", 10, {"exactly10!"}},
      {"the disk is full", 10, {"the disk", "is full"}},
      {"/home/anne/THBPapers/P000001.png", 12, {"/home/anne/T", "HBPapers/P00", "0001.png"}},
      {"no  room", 4, {"no ", "room"}},  // only the blank broken at is dropped
      {"a b", 1, {"a", "b"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WrappedLines(c.text, c.width), c.lines) << '"' << c.text << "\" in " << c.width;
  }
}

}  // namespace
}  // namespace thb
