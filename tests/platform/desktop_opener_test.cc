// The desktop's opener: started on the path as its one argument, no shell between (a name with
// blanks and a ";" stays one file name), not waited for; one that is not installed is told.
#include "platform/desktop_opener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/support/temp_dir.h"

namespace thb {
namespace {

TEST(DesktopOpener, RunsTheOpenerOnThePathAsOneArgument) {
  TempDir dir;
  // touch as the opener: it makes the file it is handed, so its one argument can be seen.
  const std::filesystem::path named =
      std::filesystem::path(dir.path()) / "policy 2027; rm -rf x.pdf";
  ASSERT_TRUE(OpenOnDesktop("touch", named.string()).ok());
  // The opener is not waited for: its file comes soon after.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!std::filesystem::exists(named) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(std::filesystem::exists(named));
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
    ++files;
  EXPECT_EQ(files, 1u) << "one file of the whole name, nothing split at the blanks";
}

TEST(DesktopOpener, AnOpenerThatIsNotInstalledIsToldSo) {
  const Status status = OpenOnDesktop("thb-no-such-opener", "/tmp/x.pdf");
  EXPECT_TRUE(status.IsNotFound()) << status.ToString();
  EXPECT_NE(status.message().find("thb-no-such-opener is not installed"), std::string::npos);
}

}  // namespace
}  // namespace thb
