// thbtool: the administrator's command-line tool for the table file (see tools/commands.h).
#include <iostream>

#include "platform/posix_file_system.h"
#include "tools/commands.h"

int main(int argc, char** argv) {
  thb::PosixFileSystem fs;
  thb::ToolContext context{fs, std::cout, std::cerr, &std::cin};
  thb::CommandArgs args(argv + 1, argv + argc);
  int code = thb::RunTool(args, context);
  std::cout.flush();
  return code;
}
