// WindowDescriptor and WindowSetup: where and how each of the 13 windows opens (52 bytes each,
// 676 for the set-up). The table only stores them; the window layer is handed their fields.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "table/pascal_string.h"

namespace thb {

// The windows of the set-up by number. Each window opens under the number of the descriptor it
// is drawn from, except where a list borrows another window's place (the System Defaults menu and
// the subject pick list open as window 2, the main menu's). Numbers above 13 belong to the
// programs' own windows (message box, error window), not to the set-up.
inline constexpr int kTitleWindow = 1;
inline constexpr int kMainMenuWindow = 2;
inline constexpr int kDataWindow = 3;
inline constexpr int kDiskWarningWindow = 4;
inline constexpr int kBackgroundWindow = 5;
inline constexpr int kChoiceWindow = 6;
inline constexpr int kOutputWindow = 7;
inline constexpr int kDataDefaultsWindow = 8;
inline constexpr int kSubjectPickWindow = 9;
inline constexpr int kSystemDefaultsWindow = 10;
inline constexpr int kHelpWindow = 11;
inline constexpr int kDummyWindow = 12;
inline constexpr int kStatusWindow = 13;

inline constexpr int kWindowCount = 13;

struct WindowDescriptor {
  static constexpr size_t kTopOffset = 0;
  static constexpr size_t kLeftOffset = 1;
  static constexpr size_t kHeightOffset = 2;
  static constexpr size_t kWidthOffset = 3;
  static constexpr size_t kBorderOffset = 4;
  static constexpr size_t kAttrOffset = 5;
  static constexpr size_t kHighlightOffset = 6;
  static constexpr size_t kBorderAttrOffset = 7;
  static constexpr size_t kExtra1Offset = 8;
  static constexpr size_t kExtra2Offset = 9;
  static constexpr size_t kReserved10Offset = 10;
  static constexpr size_t kReserved11Offset = 11;
  static constexpr size_t kMessageAttrOffset = 12;
  static constexpr size_t kTitleAttrOffset = 13;
  static constexpr size_t kReserved14Offset = 14;
  static constexpr size_t kNameOffset = 15;
  static constexpr size_t kNameCapacity = 36;
  static constexpr size_t kSize = kNameOffset + 1 + kNameCapacity;

  uint8_t top = 0;     // 1-based screen row
  uint8_t left = 0;    // 1-based screen column
  uint8_t height = 0;  // rows, frame included
  uint8_t width = 0;   // columns, frame included
  uint8_t border = 0;  // frame style of the window layer; 0 = no frame
  uint8_t attr = 0;
  uint8_t highlight = 0;  // menu selection bar; field values in the data window
  uint8_t border_attr = 0;
  uint8_t extra1 = 0;  // data window: field titles
  uint8_t extra2 = 0;  // data window: top information line; status area: key names
  uint8_t reserved10 = 0;
  uint8_t reserved11 = 0;
  uint8_t message_attr = 0;  // the message box opened on behalf of this window
  uint8_t title_attr = 0;
  uint8_t reserved14 = 0;
  PascalString<kNameCapacity> name;

  void EncodeTo(uint8_t* out) const;
  static WindowDescriptor DecodeFrom(const uint8_t* in);

  friend bool operator==(const WindowDescriptor&, const WindowDescriptor&) = default;
};

static_assert(WindowDescriptor::kSize == 52);

// The window set-up: descriptors of windows 1..13.
struct WindowSetup {
  static constexpr size_t kSize = kWindowCount * WindowDescriptor::kSize;

  std::array<WindowDescriptor, kWindowCount> windows{};

  // Window n, numbered 1..13.
  WindowDescriptor& window(int n) { return windows[static_cast<size_t>(n - 1)]; }
  const WindowDescriptor& window(int n) const { return windows[static_cast<size_t>(n - 1)]; }

  void EncodeTo(uint8_t* out) const;
  static WindowSetup DecodeFrom(const uint8_t* in);

  friend bool operator==(const WindowSetup&, const WindowSetup&) = default;
};

static_assert(WindowSetup::kSize == 676);

}  // namespace thb
