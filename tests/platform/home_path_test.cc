#include "platform/home_path.h"

#include <gtest/gtest.h>

#include <string>

namespace thb {
namespace {

TEST(HomePathTest, OnlyAPathFromTheHomeDirectoryIsExpanded) {
  struct Case {
    const char* typed;
    const char* home;
    const char* expanded;
  };
  const Case cases[] = {
      {"~", "/home/ann", "/home/ann"},
      {"~/", "/home/ann", "/home/ann/"},
      {"~/records", "/home/ann/", "/home/ann/records"},
      {"~ann/records", "/home/ann", "~ann/records"},  // another user's: as the shell's, not ours
      {"/tmp/~/x", "/home/ann", "/tmp/~/x"},
      {"records", "/home/ann", "records"},
      {"~/records", "", "~/records"},  // no home directory known: left for the refusal to name
      {"", "/home/ann", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExpandHome(c.typed, c.home), c.expanded) << c.typed << " with " << c.home;
  }
}

}  // namespace
}  // namespace thb
