// The status row: numbered status lines with the CAPS, NUM and SCROLL indicators, any text, the
// line a held Alt shows, numbered messages with their beep, and the wait for a key that keeps
// all of it up to date and calls the program's idle procedure.
#include <cctype>

#include "platform/pc_key.h"
#include "platform/pc_screen.h"
#include "screen/menu_system.h"

namespace thb {
namespace {

// Between two looks at the keyboard while idle: short enough that typing never lags, long
// enough that waiting costs the machine nothing.
constexpr int kIdlePauseMilliseconds = 15;

// The indicator area: each piece at its offset from the indicator column, shown while its
// condition holds, else the status text beneath it shows through.
struct IndicatorPiece {
  int offset;
  std::string_view text;
  bool (*shown)(const ShiftState&);
};
constexpr IndicatorPiece kIndicatorPieces[] = {
    {0, " CAPS", [](const ShiftState& s) { return s.caps_lock; }},
    {5, " ", [](const ShiftState& s) { return s.caps_lock || s.num_lock; }},
    {6, "NUM", [](const ShiftState& s) { return s.num_lock; }},
    {9, " ", [](const ShiftState& s) { return s.num_lock || s.scroll_lock; }},
    {10, "SCROLL ", [](const ShiftState& s) { return s.scroll_lock; }},
};

bool SameLocks(const ShiftState& a, const ShiftState& b) {
  return a.caps_lock == b.caps_lock && a.num_lock == b.num_lock && a.scroll_lock == b.scroll_lock;
}

}  // namespace

int MenuSystem::StatusRow() const {
  const int row = settings_.status.row;
  return row >= 1 && row <= ScreenRows() ? row : ScreenRows();
}

void MenuSystem::DrawOnScreen(const std::function<void(Video&)>& draw) {
  Video& video = windows_.video();
  const ScreenDescriptor target = video.target();
  video.SetTarget(windows_.slot(0).screen);
  draw(video);
  video.SetTarget(target);
}

void MenuSystem::WriteStatusRow(uint8_t attr, std::string_view text) {
  std::string line(text.substr(0, static_cast<size_t>(ScreenColumns())));
  line.resize(static_cast<size_t>(ScreenColumns()), ' ');
  DrawOnScreen([&](Video& video) { video.WriteAt(StatusRow(), 1, attr, line); });
  shown_text_ = line;
  shown_attr_ = attr;
}

void MenuSystem::ShowStatus(int number) {
  if (number < 0 || number > kStatusLines) number = 0;
  const std::string& text = status_lines_[static_cast<size_t>(number)];
  // Rewritten only when another line is up or something has drawn over it.
  bool intact = number == shown_status_ && indicators_on_;
  if (intact) {
    DrawOnScreen([&](Video& video) {
      for (int col = 1; col <= ScreenColumns() && intact; ++col) {
        const int offset = col - settings_.status.indicator_column;
        if (offset >= 0 && offset < 17) continue;
        std::optional<Video::Cell> cell = video.CellAt(StatusRow(), col);
        intact = cell &&
                 cell->ch == static_cast<uint8_t>(shown_text_[static_cast<size_t>(col - 1)]) &&
                 cell->attr == shown_attr_;
      }
    });
  }
  if (!intact) {
    WriteStatusRow(settings_.status.text_attr, text);
    shown_status_ = number;
  }
  indicators_on_ = true;
  UpdateIndicators(!intact);
}

void MenuSystem::ShowStatusText(uint8_t attr, std::string_view text) {
  WriteStatusRow(attr, text);
  shown_status_ = 0;
  indicators_on_ = false;
}

void MenuSystem::UpdateIndicators(bool force) {
  if (!indicators_on_) return;
  const ShiftState shifts = console().Shifts();
  if (!force && SameLocks(shifts, shown_shifts_)) return;
  shown_shifts_ = shifts;
  const StatusSettings& status = settings_.status;
  DrawOnScreen([&](Video& video) {
    for (const IndicatorPiece& piece : kIndicatorPieces) {
      const int col = status.indicator_column + piece.offset;
      if (col < 1 || col + static_cast<int>(piece.text.size()) - 1 > ScreenColumns()) continue;
      if (piece.shown(shifts)) {
        video.WriteAt(StatusRow(), col, status.indicator_attr, piece.text);
      } else {
        video.WriteAt(
            StatusRow(), col, status.text_attr,
            std::string_view(shown_text_).substr(static_cast<size_t>(col - 1), piece.text.size()));
      }
    }
  });
}

// Alt held for more than half a second shows its status line until a key comes or Alt is let go.
// Only over a status line: a message or a program's own text on the row stays as it is.
void MenuSystem::WatchAlt() {
  if (!indicators_on_ && !alt_line_shown_) return;
  const bool held = console().Shifts().alt;
  if (!held) {
    alt_watch_ = false;
    if (alt_line_shown_) {
      alt_line_shown_ = false;
      ShowStatus(alt_restore_);
    }
    return;
  }
  const uint32_t now = console().BiosTicks();
  if (!alt_watch_) {
    alt_watch_ = true;
    alt_since_ = now;
  } else if (!alt_line_shown_ && now - alt_since_ > kAltHoldTicks) {
    alt_line_shown_ = true;
    alt_restore_ = shown_status_;
    ShowStatus(settings_.alt_status_line);
  }
}

void MenuSystem::WaitForKey() {
  UpdateIndicators(true);
  Console& keyboard = console();
  while (!keyboard.KeyWaiting()) {
    UpdateIndicators(false);
    WatchAlt();
    program_.Idle(*this);
    if (keyboard.KeyWaiting()) break;
    keyboard.Delay(kIdlePauseMilliseconds);
  }
  alt_watch_ = false;
  if (alt_line_shown_) {
    alt_line_shown_ = false;
    ShowStatus(alt_restore_);
  }
}

uint8_t MenuSystem::ReadKeyOnly() {
  WaitForKey();
  const PcKey key = console().ReadKey();
  extended_ = key.extended();
  last_key_ = extended_ ? key.scan : key.ch;
  return last_key_;
}

uint8_t MenuSystem::ReadMenuKey(int status) {
  if (replaying_) {
    if (!replay_.empty()) {
      last_key_ = static_cast<uint8_t>(replay_.front());
      extended_ = false;
      replay_.erase(0, 1);
      return last_key_;
    }
    replaying_ = false;
  }
  if (!read_new_key_) {
    read_new_key_ = true;
    return last_key_;
  }
  if (notice_.empty()) {
    ShowStatus(status);
  } else {
    ShowStatusText(settings_.status.text_attr, notice_);
    notice_.clear();
  }
  return ReadKeyOnly();
}

void MenuSystem::ShowMessage(int number) {
  (void)RunMessage(number, false);
}

char MenuSystem::AskMessage(int number) {
  return RunMessage(number, true);
}

// The message waits for Esc, or when it asks, for Y or N.
char MenuSystem::RunMessage(int number, bool ask) {
  const std::string text =
      number >= 1 && number <= kMessages ? messages_[static_cast<size_t>(number)] : std::string();
  // The row comes back exactly as it was, indicators and all.
  std::string saved_row;
  DrawOnScreen([&](Video& video) {
    for (int col = 1; col <= ScreenColumns(); ++col) {
      std::optional<Video::Cell> cell = video.CellAt(StatusRow(), col);
      saved_row.push_back(static_cast<char>(cell ? cell->ch : ' '));
      saved_row.push_back(static_cast<char>(cell ? cell->attr : 0));
    }
  });
  const std::string saved_text = shown_text_;
  const uint8_t saved_attr = shown_attr_;
  const bool saved_indicators = indicators_on_;
  const uint8_t saved_key = last_key_;
  const bool saved_extended = extended_;

  WriteStatusRow(settings_.status.message_attr, text);
  indicators_on_ = false;
  char answer = 0;
  for (;;) {
    console().Tone(kMessageHertz, kMessageMilliseconds);
    WaitForKey();
    const PcKey key = console().ReadKey();
    if (!ask) {
      if (!key.extended() && key.ch == ascii::kEsc) break;
      continue;
    }
    const char upper = static_cast<char>(std::toupper(key.extended() ? 0 : key.ch));
    if (upper == 'Y' || upper == 'N') {
      answer = upper;
      break;
    }
  }

  DrawOnScreen([&](Video& video) {
    for (int col = 1; col <= ScreenColumns(); ++col) {
      const size_t i = static_cast<size_t>(col - 1) * 2;
      video.WriteAt(StatusRow(), col, static_cast<uint8_t>(saved_row[i + 1]),
                    std::string_view(&saved_row[i], 1));
    }
  });
  shown_text_ = saved_text;
  shown_attr_ = saved_attr;
  indicators_on_ = saved_indicators;
  last_key_ = saved_key;
  extended_ = saved_extended;
  return answer;
}

}  // namespace thb
