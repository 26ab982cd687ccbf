// The video layer's two records: the video state found by InitVideo (which adapter, mode, pages
// and cursor shapes; read by the window layer and by the programs) and the screen descriptor
// (the current drawing target: the physical screen's write page, or a buffer laid out like video
// memory). Plain data; nothing here draws or asks the BIOS.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/pc_screen.h"

namespace thb {

// Attribute words: the low byte is the PC text attribute; bit 15 means "characters only".
inline constexpr uint16_t kCharsOnly = 0x8000;
// What callers pass to keep the attributes already on the screen (titles on a frame).
inline constexpr uint16_t kKeepAttributes = 0xFFFF;

// Display codes in the display combination numbering.
enum DisplayCode : uint8_t {
  kDisplayMonochrome = 1,  // MDA
  kDisplayCga = 2,
  kDisplayEgaColour = 4,
  kDisplayEgaMonochrome = 5,
  kDisplayPga = 6,
  kDisplayVgaMonochrome = 7,
  kDisplayVgaColour = 8,
  kDisplayMcgaColour = 0x0A,
  kDisplayMcgaMonochrome = 0x0B,
  kDisplayMcgaAnalogColour = 0x0C,
  kDisplayUnknown = 0xFF,
};

// Processor classes as the flags test tells them apart.
enum ProcessorClass : uint8_t {
  kProcessor8086 = 0,
  kProcessor80186 = 1,
  kProcessor80286 = 2,
  kProcessor80386 = 3,
};

struct VideoState {
  uint8_t machine_id = 0;
  uint8_t processor_class = kProcessor80386;
  uint8_t video_mode = 3;  // bit 7 cleared
  uint8_t write_page = 0;
  uint8_t highest_page = 0;
  uint16_t base_segment = 0xB800;
  uint8_t display_code = kDisplayCga;
  bool vga_bios = false;
  uint16_t start_cursor_shape = PcScreen::kColourCursor;
  uint16_t normal_cursor_shape = PcScreen::kColourCursor;
  uint16_t half_cursor_shape = 0x0407;
  uint8_t last_scan_line = 7;
  // The detected snow check (write only during retrace), before the window layer's Zenith test.
  bool snow_check = false;
};

// The drawing target. For the physical screen `memory` is null and `page` names the PC screen
// page (its segment is kept as the system reports it); for a buffer, `memory` points at a block
// the window layer owns and `capacity` is its length. No drawing ever goes past `capacity`.
struct ScreenDescriptor {
  int rows = 25;
  int columns = 80;
  uint16_t size = 25 * 80 * 2;  // rows x columns x 2
  bool snow_check = false;
  uint16_t write_pos = 0;  // byte offset where WriteHere, FillHere and AttrHere draw next
  uint16_t segment = 0xB800;
  uint16_t offset = 0;
  uint8_t* memory = nullptr;
  size_t capacity = 0;
  int page = 0;

  bool physical() const { return memory == nullptr; }
};

}  // namespace thb
