// Printer: the DOS printer device PRN as a byte sink. The setting THB_PRINTER names a file to
// append to, or "|command" to pipe into (for example "|lp -o raw"); without it printing appends
// to THB.PRN in the program's directory.
//
// A print run opens the printer, writes its bytes and closes it. Writes are buffered (one system
// write per 64 KiB, not one per line). Every failure is a Status naming the target and the
// system's reason, so that the program can show it and go on: a directory that cannot be
// written, a full disk, a command that cannot start or ends with a failure, a command that
// stops reading. A broken pipe never kills the program: SIGPIPE is ignored while a run is open.
// Never touches the screen.
//
// A printer never holds the program: the target is opened without waiting (a FIFO nobody reads
// is refused at once), and while it takes no bytes, or a command has not ended, the run calls
// its PrinterWait about ten times a second with how long nothing has moved. The program decides
// there (a notice, Esc to give up, the ending signals); a run given up, or one whose output is
// dropped unclosed, ends its command (the command's whole process group) instead of waiting.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace thb {

inline constexpr std::string_view kPrinterSetting = "THB_PRINTER";
inline constexpr std::string_view kDefaultPrinterFile = "THB.PRN";

// Called while the printer takes nothing, with how long it has taken nothing; false gives the run
// up. It may throw (the end an ending signal asks for): the run is then dropped as it stands.
// Without one a run waits as long as the printer does.
using PrinterWait = std::function<bool(std::chrono::milliseconds stalled)>;

// One print run.
class PrinterOutput {
 public:
  virtual ~PrinterOutput() = default;
  // Buffers the bytes; a full buffer goes to the target. After a failure every write fails the
  // same way.
  virtual Status Write(std::string_view bytes) = 0;
  // Writes what is buffered and ends the run: closes the file, or closes the pipe and waits for
  // the command, whose failing end is reported. Closing twice reports the first outcome.
  virtual Status Close() = 0;
};

class Printer {
 public:
  virtual ~Printer() = default;
  // What the user set, as messages name it: a path, or "|command".
  virtual const std::string& target() const = 0;
  virtual Status Open(std::unique_ptr<PrinterOutput>* output, const PrinterWait& wait) = 0;
  // A file the printer makes anew gets no more of these permission bits than it would anyway
  // (the table's: a printout of private records stays private). A command is not affected.
  virtual void LimitNewFileMode(uint32_t /*mode*/) {}
  Status Open(std::unique_ptr<PrinterOutput>* output) { return Open(output, PrinterWait()); }
};

// The printer a setting names: a value starting with "|" is a command, run by /bin/sh with the
// bytes on its input (its own output and errors are kept aside, and a failing command's first
// line of them is part of the reason); any other value is a file appended to. No setting (null
// or empty) is THB.PRN in `directory`.
std::unique_ptr<Printer> PrinterFromSetting(const char* setting, std::string_view directory);

// The printer of the THB_PRINTER environment variable.
std::unique_ptr<Printer> PrinterFromEnvironment(std::string_view directory);

}  // namespace thb
