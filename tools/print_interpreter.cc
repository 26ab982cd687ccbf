#include "tools/print_interpreter.h"

#include <algorithm>

#include "platform/cp437.h"

namespace thb {
namespace {

constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kLineFeed = 10;
constexpr uint8_t kFormFeedByte = 12;
constexpr uint8_t kFirstPrintable = 32;
constexpr uint8_t kDelete = 127;

}  // namespace

// Looks at every character because, after a CR, the last one struck need not be the rightmost. A
// page without characters gives 0.
int PrintedPage::width() const {
  int widest = 0;
  for (const PrintedLine& line : lines)
    for (const StruckCharacter& c : line.characters) widest = std::max(widest, c.x + c.width);
  return widest;
}

PrintInterpreter::PrintInterpreter(const PrinterCodes& codes, PageSink sink)
    : sink_(std::move(sink)) {
  const std::pair<const PrinterCodes::Code*, Action> known[] = {
      {&codes.reset, Action::kReset},
      {&codes.form_feed, Action::kFormFeed},
      {&codes.enlarged_set, Action::kEnlargedOn},
      {&codes.enlarged_cancel, Action::kEnlargedOff},
      {&codes.condensed_set, Action::kCondensedOn},
      {&codes.condensed_cancel, Action::kCondensedOff},
      {&codes.underline_set, Action::kUnderlineOn},
      {&codes.underline_cancel, Action::kUnderlineOff},
  };
  for (const auto& [code, action] : known) {
    // An empty code would match everywhere with length 0, and Feed would never move on.
    if (!code->empty()) codes_.push_back({code->str(), action});
  }
  // A longer code wins over a shorter one it begins with (ESC "-" 1 over a lone ESC).
  std::stable_sort(codes_.begin(), codes_.end(), [](const KnownCode& a, const KnownCode& b) {
    // The sort is stable, so of two codes with the same length the one listed first above is tried
    // first.
    return a.bytes.size() > b.bytes.size();
  });
}

// Gives 36 or 21 units, or 72 and 42 when enlarged.
int PrintInterpreter::CharacterWidth() const {
  const int width = condensed_ ? kCondensedWidth : kPicaWidth;
  return enlarged_ ? 2 * width : width;
}

void PrintInterpreter::Feed(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const std::string_view rest = bytes.substr(i);
    const auto code = std::find_if(codes_.begin(), codes_.end(), [&](const KnownCode& known) {
      // Near the end of the bytes the piece compared is shorter than the code, so a cut-off code
      // does not match.
      return rest.substr(0, known.bytes.size()) == known.bytes;
    });
    if (code != codes_.end()) {
      Apply(code->action);
      i += code->bytes.size();
      continue;
    }
    const uint8_t b = static_cast<uint8_t>(bytes[i++]);
    if (b == kCarriageReturn) {
      // The line stays open: what follows is added to the same characters at positions already
      // used.
      x_ = 0;
      column_ = 0;
    } else if (b == kLineFeed) {
      EndLine();
    } else if (b == kFormFeedByte) {
      Apply(Action::kFormFeed);
    } else if (b >= kFirstPrintable && b != kDelete) {
      Strike(b);
    }
  }
}

void PrintInterpreter::Apply(Action action) {
  switch (action) {
    case Action::kReset:
      underline_ = enlarged_ = condensed_ = false;
      break;
    case Action::kFormFeed:
      // Sends a begun line to the page first. If none was begun, no blank line is added.
      if (line_started_) EndLine();
      EndPage();
      break;
    case Action::kEnlargedOn:
      enlarged_ = true;
      break;
    case Action::kEnlargedOff:
      enlarged_ = false;
      break;
    case Action::kCondensedOn:
      condensed_ = true;
      break;
    case Action::kCondensedOff:
      condensed_ = false;
      break;
    case Action::kUnderlineOn:
      underline_ = true;
      break;
    case Action::kUnderlineOff:
      underline_ = false;
      break;
  }
}

void PrintInterpreter::Strike(uint8_t code) {
  const int width = CharacterWidth();
  if (x_ + width > kLineWidthLimit) EndLine();
  // Struck over and over (CR after CR), a line holds no more than a printer's ink could show.
  if (line_.characters.size() >= kMostStrikesPerLine) return;
  line_.characters.push_back({code, x_, width, column_, underline_});
  line_started_ = true;
  x_ += width;
  ++column_;
}

// Enlarged print lasts for the line.
void PrintInterpreter::EndLine() {
  // A line feed with nothing struck still adds an empty line, which keeps the vertical spacing.
  page_.lines.push_back(std::move(line_));
  line_ = PrintedLine();
  line_started_ = false;
  x_ = 0;
  column_ = 0;
  enlarged_ = false;
  // The page goes out as soon as its 66th line ends, without waiting for more input.
  if (static_cast<int>(page_.lines.size()) >= kLinesPerSheet) EndPage();
}

void PrintInterpreter::EndPage() {
  ++pages_;
  // The sink gets a reference to a page that is replaced right after the call, so it must copy
  // what it wants to keep.
  sink_(page_);
  page_ = PrintedPage();
}

void PrintInterpreter::Finish() {
  // Ending the line may fill the sheet and send it; the page is then empty and is not sent twice.
  if (line_started_) EndLine();
  if (!page_.empty()) EndPage();
}

std::string PageText(const PrintedPage& page) {
  std::string text;
  for (const PrintedLine& line : page.lines) {
    std::string cells;
    for (const StruckCharacter& c : line.characters) {
      const size_t at = static_cast<size_t>(c.column);
      if (cells.size() <= at) cells.resize(at + 1, ' ');
      // Cells follow the column, not x, so "AB", CR, "_" reads as "_B" whatever the widths.
      cells[at] = static_cast<char>(c.code);
    }
    while (!cells.empty() && cells.back() == ' ') cells.pop_back();
    // Converted only now, since one cell must stay one byte while columns index it, and a
    // character can take several bytes in UTF-8.
    text += Cp437ToUtf8(cells);
    text += '\n';
  }
  return text;
}

}  // namespace thb
