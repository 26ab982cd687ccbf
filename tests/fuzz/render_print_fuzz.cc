// Fuzzes render-print's reading of a printer stream: whatever bytes a file holds, the
// interpreter must put them on pages without reading outside them, every page within a sheet's
// lines and a line's width, and every page's text well-formed UTF-8. The first byte chooses the
// printer codes: the built-in ones, or codes that begin with each other and with CR, LF and FF.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "table/printer_codes.h"
#include "tools/file_text.h"
#include "tools/print_interpreter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  thb::PrinterCodes codes = thb::PrinterCodes::BuiltIn();
  std::string_view stream(reinterpret_cast<const char*>(data), size);
  if (!stream.empty() && (static_cast<uint8_t>(stream[0]) & 1) != 0) {
    codes.reset.Assign("\x1b");
    codes.form_feed.Assign("\x1b\x0c");
    codes.enlarged_set.Assign("\r");
    codes.condensed_set.Assign("\n\n");
    codes.underline_set.Assign("\x1b-\x01\x01");
    codes.underline_cancel.Assign("");
    codes.underline_cancel.set_length_byte(255);  // a damaged length: clamped to 4
    stream.remove_prefix(1);
  }
  thb::PrintInterpreter interpreter(codes, [](const thb::PrintedPage& page) {
    if (page.lines.size() > static_cast<size_t>(thb::kLinesPerSheet)) std::abort();
    for (const thb::PrintedLine& line : page.lines) {
      for (const thb::StruckCharacter& c : line.characters) {
        if (c.x < 0 || c.x + c.width > thb::kLineWidthLimit || c.code < 32) std::abort();
      }
    }
    if (thb::FindInvalidUtf8(thb::PageText(page))) std::abort();
  });
  interpreter.Feed(stream);
  interpreter.Finish();
  return 0;
}
