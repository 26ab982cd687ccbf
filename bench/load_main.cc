// thb_bench_load DIR: loads DIR's table file as thb does at start-up (every record into its
// subject's list) and ends. Timed from outside, in a fresh process, beside cat of the same
// file: what holding the records costs beyond reading them.
#include <iostream>

#include "platform/posix_file_system.h"
#include "table/table_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: thb_bench_load DIR\n";
    return 2;
  }
  thb::PosixFileSystem fs;
  thb::TableState state;
  const thb::Status status = thb::LoadTable(fs, argv[1], state);
  if (!status.ok()) {
    std::cerr << "thb_bench_load: " << status.ToString() << "\n";
    return 1;
  }
  return 0;
}
