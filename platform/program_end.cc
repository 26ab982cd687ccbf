/*
 * Turns a signal number into words for the user by searching a small fixed table in order.
 */
#include "platform/program_end.h"

#include <array>
#include <csignal>

namespace thb {

namespace {

struct NamedSignal {
  int signal;
  std::string_view name;
};

constexpr std::array<NamedSignal, 4> kSignalNames = {{
    {SIGHUP, "SIGHUP (the terminal was closed)"},
    {SIGTERM, "SIGTERM"},
    {SIGINT, "SIGINT"},
    {SIGQUIT, "SIGQUIT"},
}};

}  // namespace

std::string SignalName(int signal) {
  for (const NamedSignal& named : kSignalNames) {
    if (named.signal == signal) return std::string(named.name);
  }
  // A number outside the table still gets a name, so 0 gives "signal 0".
  return "signal " + std::to_string(signal);
}

}  // namespace thb
