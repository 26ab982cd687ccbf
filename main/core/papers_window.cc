#include "main/core/papers_window.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "fields/pictures.h"
#include "fields/shown_values.h"
#include "main/base/help.h"
#include "main/base/help_texts.h"
#include "main/base/legends.h"
#include "main/base/message_box.h"
#include "main/base/thb_state.h"
#include "main/core/data_window_show.h"
#include "main/core/paper_picture.h"
#include "main/core/path_entry.h"
#include "platform/cp437.h"
#include "platform/desktop_opener.h"
#include "screen/keys.h"
#include "screen/video_state.h"
#include "screen/wrapped_lines.h"
#include "table/paper_names.h"
#include "table/record_papers.h"
#include "table/table_file_format.h"

namespace thb {
namespace {

constexpr int kPapersWindowNumber = 16;
// The window's place: over the data window, a row below its top and a column in from its
// sides, down to the row above the status area.
constexpr int kRowsBelowDataTop = 1;
constexpr int kWindowLeft = 3;
constexpr int kWindowWidth = 76;
constexpr int kRowsAboveBottom = 3;
// Its interior: the heading, a line, the papers, a line, and three rows for what it says.
constexpr int kHeadingRow = 1;
constexpr int kFirstPaperRow = 3;
constexpr int kSayRows = 3;
// The columns of a paper's line, in the interior.
constexpr int kNameColumn = 2;
constexpr size_t kNameWidth = 34;
constexpr int kKindColumn = 38;
constexpr size_t kKindWidth = 13;
constexpr int kSizeColumn = 52;
constexpr size_t kSizeWidth = 10;
constexpr int kDateColumn = 65;

constexpr size_t kTitleWidth = 60;
constexpr std::string_view kKeysTitle = " F1-Help  Enter-Show  Ins-Add  Del-Remove  Esc-Back ";
constexpr std::string_view kAddPrompt = "Add the file: ";
constexpr std::string_view kPapersHelpTitle = "[ Papers ]";
// clang-format off
constexpr HelpTopicText kPapersHelp = {{
    "The photos, receipts and policies kept  ",
    "with the record. Up and Down move the   ",
    "bar. Enter shows a picture (any key     ",
    "returns) or opens a PDF on the desktop; ",
    "without one it says where the file is.  ",
    "Ins adds a file: type its path, Tab     ",
    "completes a name, Tab again lists them. ",
    "Del removes the paper after asking; its ",
    "file is kept in THBBackups/papers.      ",
    "Esc, F9 or F10 go back.                 ",
}};
// clang-format on
static_assert(std::all_of(kPapersHelp.begin(), kPapersHelp.end(),
                          [](std::string_view line) { return line.size() == kHelpLineWidth; }));
constexpr std::string_view kNoRecordYet = "Papers belong to a record: F2 adds one first.";
// The mark: code page 437's small square (0xFE).
constexpr char kMarkSquare = '\xFE';
constexpr int kMarkGap = 2;
constexpr int kCounterColumn = 3;
constexpr int kPapersKeyColumn = 48;
constexpr std::string_view kPapersKeyLegend = "F9-Papers";
constexpr size_t kMarkRoom = kPapersKeyColumn - kCounterColumn - 1;

// The papers as the run has them: the table's papers link follows every change of a record's
// text before the table is saved, which the index on the disk does not yet know.
const PapersLink& Papers(const Thb& thb) {
  return thb.table.papers;
}
// Why the papers index could not be read, "" where it was.
std::string PapersProblem(const Thb& thb) {
  return Papers(thb).loaded() ? std::string() : Papers(thb).problem();
}

const Record* CurrentRecord(Thb& thb, const DataWindowState& state) {
  const RecordList* list = thb.table.list(state.subject);
  if (list == nullptr || !state.on_record() || state.index() >= list->size()) return nullptr;
  return &(*list)[state.index()];
}

// A size in bytes as "1,234,567".
std::string Grouped(uint64_t value) {
  return GroupedInFull(std::to_string(value), false);
}

std::string TwoDigits(int n) {
  return std::string(1, static_cast<char>('0' + (n / 10) % 10)) + static_cast<char>('0' + n % 10);
}

// A name too long for its column ends in "»", as the list view cuts its values.
std::string Fitted(std::string text, size_t width) {
  if (text.size() > width) text = text.substr(0, width - 1) + "\xAF";
  text.resize(width, ' ');
  return text;
}

// What the window works on: the record's papers as the index has them, and the bar.
struct PapersView {
  PaperOwner owner;
  std::string title;  // the record's first field, for the window's top line
  std::vector<PaperEntry> papers;
  size_t bar = 0;
  size_t top = 0;
  int rows = 0;  // paper rows the window has
  int inner_width = 0;
  int say_row = 0;  // the first of the rows the window speaks on
};

void Collect(Thb& thb, PapersView& view) {
  view.papers.clear();
  for (const PaperEntry* entry :
       Papers(thb).index().PapersOf(view.owner.subject, view.owner.text)) {
    view.papers.push_back(*entry);
  }
  view.bar = view.papers.empty() ? 0 : std::min(view.bar, view.papers.size() - 1);
}

std::string PaperPath(Thb& thb, const PaperEntry& paper) {
  const std::string path = JoinPath(Papers(thb).folder(), paper.stored);
  std::string real;
  return thb.files.RealPath(path, &real).ok() ? real : path;
}

std::string DateOf(Thb& thb, const PaperEntry& paper) {
  FileInfo info;
  if (!thb.files.Inspect(JoinPath(Papers(thb).folder(), paper.stored), &info).ok()) {
    return "missing";
  }
  const CalendarTime when = LocalCalendarTimeOf(info.modified);
  return TwoDigits(when.month) + "/" + TwoDigits(when.day) + "/" + TwoDigits(when.year % 100);
}

// Writes what the window says on its last rows (UTF-8 text: names and paths as the file
// system has them), blanking the rest of them.
void Say(Thb& thb, const PapersView& view, std::string_view text) {
  const size_t width = static_cast<size_t>(view.inner_width - 2);
  std::vector<std::string> lines = WrappedLines(Utf8ToCp437Shown(text, '?'), width);
  for (int r = 0; r < kSayRows; ++r) {
    std::string line = static_cast<size_t>(r) < lines.size() ? lines[static_cast<size_t>(r)] : "";
    line.resize(width, ' ');
    thb.windows.WriteInWindow(view.say_row + r, 2, line);
  }
}

void DrawPapers(Thb& thb, const PapersView& view) {
  const WindowDescriptor& d = thb.descriptor(kSystemDefaultsWindow);
  thb.windows.WriteInWindow(kHeadingRow, kNameColumn, Fitted("Name", kNameWidth));
  thb.windows.WriteInWindow(kHeadingRow, kKindColumn, Fitted("Kind", kKindWidth));
  thb.windows.WriteInWindow(kHeadingRow, kSizeColumn, "     Bytes   Date    ");
  for (int r = 0; r < view.rows; ++r) {
    const size_t i = view.top + static_cast<size_t>(r);
    const int row = kFirstPaperRow + r;
    std::string line(static_cast<size_t>(view.inner_width), ' ');
    thb.windows.WriteInWindow(row, 1, line);
    if (i < view.papers.size()) {
      const PaperEntry& paper = view.papers[i];
      thb.windows.WriteInWindow(row, kNameColumn,
                                Fitted(Utf8ToCp437Shown(paper.shown, '?'), kNameWidth));
      thb.windows.WriteInWindow(row, kKindColumn,
                                Fitted(std::string(PaperKind(paper.shown)), kKindWidth));
      std::string size = Grouped(paper.size);
      size.insert(0, kSizeWidth - std::min(kSizeWidth, size.size()), ' ');
      thb.windows.WriteInWindow(row, kSizeColumn, size);
      thb.windows.WriteInWindow(row, kDateColumn, DateOf(thb, paper));
    } else if (i == 0) {
      thb.windows.WriteInWindow(row, kNameColumn, "No papers yet: Ins adds a file.");
    }
    const WindowRecord& w = thb.windows.current();
    const bool on_bar = i == view.bar && i < view.papers.size();
    thb.video.AttrRect(w.top + row, w.left + 1, 1, view.inner_width, on_bar ? d.highlight : d.attr);
  }
}

void OpenPapersWindow(Thb& thb, PapersView& view) {
  const WindowDescriptor& d = thb.descriptor(kSystemDefaultsWindow);
  // Below the data window's top where the window set-up leaves room for a few papers there,
  // else higher: it must end above the status area whatever the set-up says.
  constexpr int kLeastHeight = kFirstPaperRow + kSayRows + 6;
  const int lowest_top = thb.bottom_row() - kRowsAboveBottom - kLeastHeight;
  const int top = std::clamp(thb.descriptor(kDataWindow).top + kRowsBelowDataTop, 1, lowest_top);
  const int height = thb.bottom_row() - kRowsAboveBottom - top;
  thb.windows.OpenWindow({.number = kPapersWindowNumber,
                          .top = top,
                          .left = kWindowLeft,
                          .height = height,
                          .width = kWindowWidth,
                          .attr = d.attr,
                          .border_attr = d.border_attr,
                          .style = d.border});
  view.inner_width = kWindowWidth - 2;
  const int inner_height = height - 2;
  view.say_row = inner_height - kSayRows + 1;
  view.rows = view.say_row - 1 - kFirstPaperRow;
  thb.windows.DrawSeparator(kFirstPaperRow - 1);
  thb.windows.DrawSeparator(view.say_row - 1);
  std::string title = " Papers of " + view.title;
  if (title.size() > kTitleWidth) title = title.substr(0, kTitleWidth - 1) + "\xAF";
  thb.windows.WriteTitle(Windows::kTitleTop, 0, d.title_attr, title + " ");
  thb.windows.WriteTitle(Windows::kTitleBottom, 0, d.title_attr, kKeysTitle);
}

void KeepBarInView(PapersView& view) {
  const size_t rows = static_cast<size_t>(std::max(view.rows, 1));
  if (view.bar < view.top) view.top = view.bar;
  if (view.bar >= view.top + rows) view.top = view.bar - rows + 1;
}

// Reads the paper's file whole, as far as a paper may be long.
Status ReadPaper(Thb& thb, const std::string& path, std::vector<uint8_t>* bytes) {
  std::unique_ptr<ReadableFile> in;
  Status status = thb.files.OpenForReading(path, &in);
  if (!status.ok()) return status;
  bytes->clear();
  std::vector<uint8_t> block(64 * 1024);
  for (;;) {
    size_t read = 0;
    status = in->Read(block.data(), block.size(), &read);
    if (!status.ok()) return status;
    if (read == 0) return Status::Ok();
    if (bytes->size() + read > kMostPaperBytes) {
      return Status::Invalid("it is larger than a paper may be");
    }
    bytes->insert(bytes->end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(read));
  }
}

// The picture over the whole screen but its last row, which says what it is; any key brings
// the screen back as it was.
void ShowPicture(Thb& thb, PapersView& view, const PaperEntry& paper, const Picture& picture) {
  const int rows = thb.video.target().rows;
  const int columns = thb.video.target().columns;
  std::vector<uint8_t> beneath(static_cast<size_t>(rows) * static_cast<size_t>(columns) * 2);
  thb.video.SaveRect(1, 1, rows, columns, beneath);
  thb.video.FillRect(1, 1, rows, columns, 0x07, ' ');
  const std::string caption = Utf8ToCp437Shown(paper.shown, '?') + "  " +
                              std::to_string(picture.width) + " x " +
                              std::to_string(picture.height) + " pixels  - any key returns";
  const WindowDescriptor& status = thb.descriptor(kStatusWindow);
  thb.video.FillRect(rows, 1, 1, columns, status.attr, ' ');
  thb.video.WriteAt(rows, 2, status.attr, caption.substr(0, static_cast<size_t>(columns - 2)));
  PictureArea used;
  const Status shown = thb.console.ShowPicture(
      picture, {.row = 1, .column = 1, .rows = rows - 1, .columns = columns}, &used);
  if (shown.ok()) thb.console.ReadKey();
  thb.video.RestoreRect(1, 1, rows, columns, beneath);
  if (!shown.ok()) Say(thb, view, "The picture cannot be shown: " + shown.message());
}

void OpenPaper(Thb& thb, PapersView& view) {
  if (view.papers.empty()) return Beep(thb.console);
  const PaperEntry paper = view.papers[view.bar];
  const std::string path = PaperPath(thb, paper);
  std::vector<uint8_t> bytes;
  const Status read = ReadPaper(thb, JoinPath(Papers(thb).folder(), paper.stored), &bytes);
  if (!read.ok()) {
    Say(thb, view, paper.shown + " cannot be read (" + read.message() + "). Its file is " + path);
    return;
  }
  if (PictureFormatOf(bytes) != PictureFormat::kNone) {
    Picture picture;
    const Status decoded = DecodePicture(bytes, &picture);
    if (!decoded.ok()) {
      Say(thb, view, paper.shown + ": " + decoded.message() + ". Its file is " + path);
      return;
    }
    ShowPicture(thb, view, paper, picture);
    return;
  }
  if (!DesktopPresent()) {
    Say(thb, view, "No desktop here to open " + paper.shown + " with. Its file is " + path);
    return;
  }
  const Status opened = OpenOnDesktop(kDesktopOpener, path);
  if (opened.ok()) {
    Say(thb, view, "Opened " + paper.shown + " with " + kDesktopOpener + ".");
  } else {
    Say(thb, view, opened.message() + ". " + paper.shown + "'s file is " + path);
  }
}

std::string AddFailure(const std::string& path, const Status& status) {
  std::string why;
  if (status.IsNotFound()) {
    why = "there is no such file";
  } else if (status.IsNotRegularFile()) {
    why = "it is not a regular file";
  } else if (status.IsNoSpace()) {
    why = "the disk is full; the papers are as they were";
  } else {
    why = status.message();
  }
  return "Not added: " + path + ": " + why + ".";
}

void AddPaperTyped(Thb& thb, PapersView& view) {
  Say(thb, view, "");
  const std::optional<std::string> path = EnterPath(
      thb,
      {.row = view.say_row, .column = 2, .width = view.inner_width - 2, .list_rows = kSayRows - 1},
      kAddPrompt);
  if (!path) {
    Say(thb, view, "");
    return;
  }
  FileInfo info;
  Status status = thb.files.Inspect(*path, &info);
  if (status.ok() && info.kind == FileInfo::Kind::kDirectory) {
    Say(thb, view, "Not added: " + *path + ": it is a directory (Tab lists its files).");
    return;
  }
  PaperEntry added;
  status = thb.table.papers.AddPaper(thb.files, view.owner, *path, kMostPaperBytes, &added);
  Collect(thb, view);
  if (!status.ok() && !status.IsNotDurable()) {
    Say(thb, view, AddFailure(*path, status));
    return;
  }
  for (size_t i = 0; i < view.papers.size(); ++i) {
    if (view.papers[i].stored == added.stored) view.bar = i;
  }
  KeepBarInView(view);
  Say(thb, view, "Added " + added.shown + " (" + Grouped(added.size) + " bytes).");
}

void RemovePaperAsked(Thb& thb, PapersView& view) {
  if (view.papers.empty()) return Beep(thb.console);
  const PaperEntry paper = view.papers[view.bar];
  Say(thb, view, "Remove " + paper.shown + " from this record? Y/N");
  const PcKey key = thb.console.ReadKey();
  if (key.extended() || (key.ch != 'Y' && key.ch != 'y')) {
    Say(thb, view, "Nothing removed.");
    return;
  }
  std::string kept;
  const Status status = thb.table.papers.RemovePaper(thb.files, view.owner, paper.stored, &kept);
  Collect(thb, view);
  KeepBarInView(view);
  if (!status.ok() && !status.IsNotDurable()) {
    Say(thb, view, "Not removed: " + paper.shown + ": " + status.message() + ".");
    return;
  }
  Say(thb, view,
      kept.empty() ? "Removed " + paper.shown + "; another record of the same text keeps it."
                   : "Removed " + paper.shown + "; its file is kept as THBBackups/" + kept + ".");
}

// The bar's moves: they only move it, as extended keys.
bool MoveBar(PapersView& view, uint8_t code) {
  const size_t count = view.papers.size();
  if (count == 0) return false;
  const size_t page = static_cast<size_t>(std::max(view.rows, 1));
  switch (code) {
    case scan::kUp:
      view.bar = view.bar == 0 ? 0 : view.bar - 1;
      break;
    case scan::kDown:
      view.bar = std::min(view.bar + 1, count - 1);
      break;
    case scan::kPgUp:
      view.bar = view.bar > page ? view.bar - page : 0;
      break;
    case scan::kPgDn:
      view.bar = std::min(view.bar + page, count - 1);
      break;
    case scan::kHome:
      view.bar = 0;
      break;
    case scan::kEnd:
      view.bar = count - 1;
      break;
    default:
      return false;
  }
  KeepBarInView(view);
  return true;
}

void RunPapersWindow(Thb& thb, PapersView& view) {
  OpenPapersWindow(thb, view);
  if (const std::string problem = PapersProblem(thb); !problem.empty()) {
    Say(thb, view, "The papers index cannot be read: " + problem);
  }
  for (;;) {
    DrawPapers(thb, view);
    const uint8_t code = ReadCommandKey(thb.console, thb.keys);
    const bool extended = thb.keys.extended;
    if (extended && MoveBar(view, code)) continue;
    if (extended && (code == scan::kF9 || code == scan::kF10)) break;
    if (!extended && code == ascii::kEsc) break;
    if (!extended && code == ascii::kEnter) {
      OpenPaper(thb, view);
    } else if (extended && (code == scan::kIns || code == scan::kF2)) {
      AddPaperTyped(thb, view);
    } else if (extended && (code == scan::kDel || code == scan::kF6)) {
      RemovePaperAsked(thb, view);
    } else if (extended && code == scan::kF1) {
      HelpWindow(thb, kPapersHelpTitle, kPapersHelp);
    } else {
      Beep(thb.console);
    }
  }
  // The data window must not take the key that closed this one for its own.
  thb.keys.last_key = 0;
  thb.windows.CloseWindow();
}

}  // namespace

std::string PapersMarkText(size_t count) {
  if (count == 0) return "";
  return std::string(1, kMarkSquare) + " " + std::to_string(count) +
         (count == 1 ? " paper" : " papers");
}

size_t PapersOfCurrentRecord(Thb& thb, const DataWindowState& state) {
  const Record* record = CurrentRecord(thb, state);
  if (record == nullptr) return 0;
  return thb.papers.CountOf(Papers(thb), state.subject, record->text.view());
}

void ShowPapersMark(Thb& thb, const DataWindowState& state) {
  const RecordList* list = thb.table.list(state.subject);
  const size_t count = list == nullptr ? 0 : list->size();
  const size_t counter = RecordCounterText(state.number, count).size();
  const int column = kCounterColumn + static_cast<int>(counter) + kMarkGap;
  std::string mark = PapersMarkText(PapersOfCurrentRecord(thb, state));
  const size_t room = kMarkRoom - std::min(kMarkRoom, counter + kMarkGap);
  mark.resize(room, ' ');
  const int row = thb.bottom_row() - 1;
  thb.video.WriteAt(row, column, kKeepAttributes, mark);
  const WindowDescriptor& status = thb.descriptor(kStatusWindow);
  thb.video.WriteAt(row, kPapersKeyColumn, status.attr, kPapersKeyLegend);
  for (const LegendKeyName& name : LegendKeyNames(kPapersKeyLegend)) {
    thb.video.WriteAt(row, kPapersKeyColumn + static_cast<int>(name.start), status.extra2,
                      kPapersKeyLegend.substr(name.start, name.length));
  }
}

void ErasePapersMark(Thb& thb, const DataWindowState& state) {
  const int row = thb.bottom_row() - 1;
  // From behind the counter as it stands (a longer one than "Record 0 of 0" must keep its last
  // digits while a command runs) to the key's name, which goes in the status area's own colour
  // (its key name was in another).
  const RecordList* list = thb.table.list(state.subject);
  const size_t count = list == nullptr ? 0 : list->size();
  const int from =
      std::min(kPapersKeyColumn,
               kCounterColumn + static_cast<int>(RecordCounterText(state.number, count).size()));
  thb.video.WriteAt(row, from, kKeepAttributes,
                    std::string(static_cast<size_t>(kPapersKeyColumn - from), ' '));
  thb.video.WriteAt(row, kPapersKeyColumn, thb.descriptor(kStatusWindow).attr,
                    std::string(kPapersKeyLegend.size(), ' '));
}

void PapersCommand(Thb& thb, DataWindowState& state) {
  const Record* record = CurrentRecord(thb, state);
  if (record == nullptr) {
    MessageBoxLines(thb, kDataWindow, {kNoRecordYet});
    return;
  }
  PapersView view;
  view.owner = {state.subject, record->text.str()};
  // The record by its first field as the window shows it ("Sofa", "Acme Insurance").
  std::string first = "this record";
  const std::vector<ShownField> fields = ShownFieldsOf(thb.table.definitions, state.subject);
  if (!fields.empty()) {
    std::string value = ShownValue(fields.front(), record->text);
    while (!value.empty() && value.back() == ' ') value.pop_back();
    if (!value.empty()) first = value;
  }
  view.title = first;
  Collect(thb, view);
  RunPapersWindow(thb, view);
}

}  // namespace thb
