// KeyDecoder: turns the bytes a terminal sends into PC keys, as the keyboard BIOS would have
// reported them (F1 = extended 59, Ctrl-End = extended 117, "a" = 97 on scan 30, ...).
// It knows the xterm, rxvt, tmux/screen and Linux-console forms of the function and cursor
// keys, the generic CSI modifier forms (CSI 1;5H, CSI 5;5~), xterm's CSI 27;m;c~, Kitty's
// CSI c;m u, Alt as an ESC prefix, and key strings a terminal description adds. Typed UTF-8
// becomes its code page 437 code. Paste markers, mouse, focus and cursor reports and any other
// sequence it does not know are swallowed, never turned into keys.
//
// A lone ESC is ambiguous: the Esc key, or the start of a sequence. It becomes Esc when no
// further byte follows within the timeout (counted from the last byte received), so Tick must
// be called when Deadline() passes. Pure: a function of the bytes and the times given, it never
// reads the clock or the terminal itself.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/pc_key.h"

namespace thb {

struct KeyDecoderOptions {
  // How long a lone ESC (or an unfinished sequence) waits for more bytes.
  std::chrono::milliseconds esc_timeout{25};
  // Bytes from 0x80 are UTF-8; otherwise each is one Latin-1 character.
  bool utf8 = true;
  // rxvt and the Linux console send Shift-F1 and Shift-F2 as CSI 23~ and CSI 24~, which xterm
  // uses for F11 and F12.
  bool shift_function_keys_as_f11 = false;
};

class KeyDecoder {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  explicit KeyDecoder(KeyDecoderOptions options = {});

  // A key string of the terminal's description (terminfo), which wins over the built-in forms
  // where they read the same bytes otherwise. Only strings starting with ESC are taken.
  void AddSequence(std::string bytes, PcKey key);

  // Bytes read at `now`; returns the keys they complete, in order.
  std::vector<PcKey> Feed(std::string_view bytes, TimePoint now);
  // Time has passed: resolves what waited longer than the timeout (a lone ESC becomes Esc).
  std::vector<PcKey> Tick(TimePoint now);
  // When Tick has something to resolve; nothing while no byte is waiting.
  std::optional<TimePoint> Deadline() const;
  bool pending() const { return !buffer_.empty(); }

 private:
  struct Step;
  std::vector<PcKey> Drain(bool resolve);
  Step Parse(std::string_view bytes, bool resolve) const;
  Step ParseEscape(std::string_view bytes, bool resolve) const;
  Step ParseCsi(std::string_view bytes, bool resolve) const;
  Step ParseSs3(std::string_view bytes, bool resolve) const;
  Step ParseText(std::string_view bytes, bool resolve) const;
  std::optional<Step> MatchAdded(std::string_view bytes, bool resolve) const;

  KeyDecoderOptions options_;
  std::vector<std::pair<std::string, PcKey>> added_;
  std::string buffer_;
  TimePoint last_input_{};
};

}  // namespace thb
