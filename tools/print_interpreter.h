// What a printer makes of a printer stream: the paper, page by page, each page its lines, each
// line the characters struck on it with their place across the line, their width and whether
// they are underlined. The codes it knows are those of the table's printer block: form feed (a new
// page; byte 12 always feeds a form too), underline on and off, enlarged print (double width, for
// the rest of the line or until cancelled), condensed print (17 characters an inch), reset (all
// of them off). CR goes back to the start of the line and strikes over it; LF starts the next
// line. Any other control byte is passed over, as a printer passes over what it does not know.
// A page holds 66 lines (11 inches at 6 lines an inch); a longer one goes on to the next sheet, as
// on continuous paper. A line holds 13.6 inches; the characters beyond go on the next line.
//
// Pure: bytes in, pages out through a callback, one page held at a time; nothing it reads can
// make it fail (a truncated code, a binary file: it prints what it can).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "table/printer_codes.h"

namespace thb {

// Widths across the line in 1/360 inch: 10 characters an inch, 17.14 condensed; enlarged
// doubles either.
inline constexpr int kPrintUnitsPerInch = 360;
inline constexpr int kPicaWidth = 36;
inline constexpr int kCondensedWidth = 21;
inline constexpr int kLinesPerSheet = 66;
inline constexpr int kLinesPerInch = 6;
inline constexpr int kLineWidthLimit = 136 * kPicaWidth;  // 13.6 inches
// Characters kept on one line, struck over as often as a stream may: beyond, they are dropped.
inline constexpr size_t kMostStrikesPerLine = 16 * 272;

struct StruckCharacter {
  uint8_t code = ' ';  // code page 437
  int x = 0;           // from the left edge of the line, in 1/360 inch
  int width = kPicaWidth;
  int column = 0;  // the character's place in the text of the line (CR starts again at 0)
  bool underline = false;
};

struct PrintedLine {
  std::vector<StruckCharacter> characters;
};

struct PrintedPage {
  std::vector<PrintedLine> lines;
  bool empty() const { return lines.empty(); }
  // The widest line's right edge, in 1/360 inch.
  int width() const;
};

class PrintInterpreter {
 public:
  using PageSink = std::function<void(const PrintedPage&)>;
  PrintInterpreter(const PrinterCodes& codes, PageSink sink);

  void Feed(std::string_view bytes);
  // Ends the stream: a page with anything on it goes out; an empty last page (after the final
  // form feed) does not.
  void Finish();

  int pages() const { return pages_; }

 private:
  enum class Action {
    kReset,
    kFormFeed,
    kEnlargedOn,
    kEnlargedOff,
    kCondensedOn,
    kCondensedOff,
    kUnderlineOn,
    kUnderlineOff
  };
  struct KnownCode {
    std::string bytes;
    Action action;
  };

  void Apply(Action action);
  void Strike(uint8_t code);
  void EndLine();
  void EndPage();
  int CharacterWidth() const;

  std::vector<KnownCode> codes_;  // longest first
  PageSink sink_;
  PrintedPage page_;
  PrintedLine line_;
  bool line_started_ = false;
  int x_ = 0;
  int column_ = 0;
  bool underline_ = false;
  bool enlarged_ = false;
  bool condensed_ = false;
  int pages_ = 0;
};

// A page as plain UTF-8 text: each line's characters in the order struck (a character struck
// over another replaces it), code page 437 shown as on the screen, trailing blanks dropped.
std::string PageText(const PrintedPage& page);

}  // namespace thb
