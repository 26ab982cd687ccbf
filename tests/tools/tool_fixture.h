// What the thbtool tests share: a scratch directory of their own, the real file system, the
// tool's output and error streams, and one call of the tool as its command line makes it.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/posix_file_system.h"
#include "table/table_file_format.h"
#include "tests/support/temp_dir.h"
#include "tools/commands.h"

namespace thb::testing {

class ToolFixture : public ::testing::Test {
 protected:
  // Runs thbtool with `args` and `input` as its standard input, its output and errors (of this
  // call only) in out_ and err_.
  int Run(const CommandArgs& args, const std::string& input = "") {
    out_.str("");
    err_.str("");
    std::istringstream in(input);
    ToolContext context{fs_, out_, err_, &in};
    return RunTool(args, context);
  }
  // The table file of the scratch directory.
  std::string Fil() const { return dir_.File(kTableFileName); }

  TempDir dir_;
  PosixFileSystem fs_;
  std::ostringstream out_;
  std::ostringstream err_;
};

}  // namespace thb::testing
