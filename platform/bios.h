// Bios: the PC's video BIOS and the memory the video detection reads, answered from an adapter
// profile instead of real hardware. It answers INT 10h functions 0Fh, 15h, 30h, 1Ah and 12h, the
// BIOS data area at segment 0x40 and the ROM bytes at F000:FFFE and F000:800C, and carries out the
// cursor services 01h, 02h and 05h on the PcScreen, so the renderer shows the cursor and page the
// program chose. It never touches the terminal and never draws a cell.
// Production answers like a VGA in mode 3 (display code 8) with the terminal's rows, or like a
// monochrome adapter in mode 7 (display code 1); tests build any adapter the detection knows.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string_view>

#include "platform/pc_screen.h"

namespace thb {

// A real-mode address: segment:offset.
struct FarPointer {
  uint16_t segment = 0;
  uint16_t offset = 0;

  bool null() const { return segment == 0 && offset == 0; }
  friend bool operator==(const FarPointer&, const FarPointer&) = default;
};

// Everything the BIOS stand-in answers: the machine, its video adapter and the mode it is in.
struct AdapterProfile {
  std::string_view name = "VGA colour";

  // INT 10h function 0Fh: current mode (bit 7 may be set: "do not clear video memory") and columns.
  uint8_t mode = 3;
  uint8_t columns = 80;
  // Text rows of the mode; the data area keeps rows - 1 at 0040:0084 (EGA and later).
  uint8_t rows = 25;

  // Machine id byte at F000:FFFE (0xFC AT class, 0xFD PCjr, 0xF9 PC Convertible, 0xFF PC).
  uint8_t machine_id = kMachineAt;
  // 0 = 8088/8086, 1 = 80188/80186, 2 = 80286, 3 = 80386 or later (what the flags test finds).
  uint8_t processor_class = 3;
  // A Zenith machine: "ZDS CORP" at F000:800C.
  bool zenith = false;

  // PC Convertible, function 15h: first word of the display parameter table (0x5140 = LCD).
  uint16_t convertible_display = 0;

  // 3270 PC, function 30h: whether the configuration table exists, its display byte (offset 2)
  // and its flags byte (offset 6; bit 2 = all pages usable).
  bool pc3270 = false;
  uint8_t pc3270_display = 0xFF;
  uint8_t pc3270_flags = 0;

  // Function 1Ah AL=00h (display combination): answered only by VGA-class BIOSes.
  bool display_combination = false;
  uint8_t active_display = 0xFF;
  uint8_t alternate_display = 0;

  // Function 12h BL=10h (EGA information): BH 0 colour / 1 monochrome, BL memory 0 = 64 KB .. 3.
  bool ega = false;
  uint8_t ega_monochrome = 0;
  uint8_t ega_memory = 3;
  uint8_t ega_switches = 0x09;

  // Data area: character cell height (0040:0085), EGA information byte (0040:0087; bit 3 set =
  // the EGA is not the active display, bit 0 set = cursor emulation off) and cursor type
  // (0040:0060).
  uint8_t cell_height = 16;
  uint8_t ega_info = 0x60;
  uint16_t cursor_type = PcScreen::kColourCursor;

  static constexpr uint8_t kMachinePc = 0xFF;
  static constexpr uint8_t kMachineAt = 0xFC;
  static constexpr uint8_t kMachinePcjr = 0xFD;
  static constexpr uint8_t kMachineConvertible = 0xF9;
  static constexpr uint16_t kConvertibleLcd = 0x5140;

  // Production.
  static AdapterProfile VgaColour(int rows);
  static AdapterProfile Monochrome();
  // For tests: every adapter the video detection tells apart.
  static AdapterProfile Cga();
  static AdapterProfile CgaZenith();
  static AdapterProfile CgaForty();  // mode 1, 40 columns
  static AdapterProfile Pcjr();
  static AdapterProfile ConvertibleLcd();
  static AdapterProfile ConvertibleMonochromeLcd();  // mode 7 on the built-in LCD
  static AdapterProfile Pc3270(uint8_t display, uint8_t flags);
  static AdapterProfile Ega(int rows, uint8_t memory);  // colour EGA; memory 0 = 64 KB
  static AdapterProfile Ega64k();
  static AdapterProfile EgaInactive();  // EGA present, another adapter active (0040:0087 bit 3)
  static AdapterProfile EgaMonochrome();
  static AdapterProfile VgaMonochrome();
  static AdapterProfile Mcga();
};

class Bios {
 public:
  // Segments and data-area offsets the video layer reads.
  static constexpr uint16_t kDataSegment = 0x0040;
  static constexpr uint16_t kRomSegment = 0xF000;
  static constexpr uint16_t kVideoModeByte = 0x49;
  static constexpr uint16_t kColumnsWord = 0x4A;
  static constexpr uint16_t kPageLengthWord = 0x4C;
  static constexpr uint16_t kPageOffsetWord = 0x4E;
  static constexpr uint16_t kCursorPositions = 0x50;  // column, row per page, 8 pages
  static constexpr uint16_t kCursorTypeWord = 0x60;
  static constexpr uint16_t kActivePageByte = 0x62;
  static constexpr uint16_t kRowsMinusOneByte = 0x84;
  static constexpr uint16_t kCellHeightWord = 0x85;
  static constexpr uint16_t kEgaInfoByte = 0x87;
  static constexpr uint16_t kMachineIdOffset = 0xFFFE;
  static constexpr uint16_t kZenithSignatureOffset = 0x800C;
  static constexpr std::string_view kZenithSignature = "ZDS CORP";

  // Function 0Fh.
  struct VideoMode {
    uint8_t mode = 0;  // as the BIOS has it, bit 7 included
    uint8_t columns = 0;
    uint8_t active_page = 0;
  };
  // Function 1Ah AL=00h: al is 0x1A when the call is supported.
  struct DisplayCombination {
    uint8_t al = 0;
    uint8_t active = 0;
    uint8_t alternate = 0;
  };
  // Function 12h BL=10h: bl comes back 0x10 when there is no EGA.
  struct EgaInformation {
    uint8_t bh = 0;
    uint8_t bl = 0x10;
    uint8_t ch = 0;
    uint8_t cl = 0;
  };

  // Sets up the data area from the profile and shows its cursor on the screen (the power-on state).
  Bios(const AdapterProfile& profile, PcScreen& screen);

  const AdapterProfile& profile() const { return profile_; }

  VideoMode GetVideoMode() const;                                  // 0Fh
  void SetCursorType(uint16_t cx);                                 // 01h
  void SetCursorPosition(uint8_t page, uint8_t row, uint8_t col);  // 02h, 0-based row and column
  void SelectActivePage(uint8_t page);                             // 05h
  // Sets the text mode `mode` (80 columns, or 132 as the VGA boards' BIOS extensions offer it,
  // in 25 to 50 rows, where a view asks for a large terminal's room), keeping the mode number:
  // the data area's columns, rows and page length follow, every page is blanked, page 0 is
  // shown and every page's cursor goes home, as a mode set leaves them. The cursor keeps its
  // shape.
  void SetTextMode(TextMode mode);
  FarPointer GetDisplayParameters() const;  // 15h on the Convertible; null elsewhere
  FarPointer Get3270Configuration() const;  // 30h with CX = DX = 0: CX:DX, null when no 3270 PC
  DisplayCombination ReadDisplayCombination() const;  // 1Ah AL=00h
  EgaInformation GetEgaInformation() const;           // 12h BL=10h
  void EnableCursorEmulation();                       // 12h BL=34h AL=00h
  bool cursor_emulation() const { return cursor_emulation_; }

  // Memory: the data area (writable), the ROM bytes of the profile (read-only), 0 elsewhere.
  uint8_t ReadByte(uint16_t segment, uint16_t offset) const;
  uint16_t ReadWord(uint16_t segment, uint16_t offset) const;
  void WriteByte(uint16_t segment, uint16_t offset, uint8_t value);

 private:
  static constexpr int kDataAreaBytes = 256;
  static constexpr uint32_t kDataAreaStart = 0x400;

  static uint32_t Linear(uint16_t segment, uint16_t offset) {
    return (static_cast<uint32_t>(segment) << 4) + offset;
  }
  void SetDataWord(uint16_t offset, uint16_t value);
  void PutRomBytes(uint16_t offset, std::string_view bytes);
  void ShowCursorOfActivePage();

  AdapterProfile profile_;
  PcScreen& screen_;
  std::array<uint8_t, kDataAreaBytes> data_area_{};
  std::map<uint32_t, uint8_t> rom_;  // sparse: only the bytes a profile defines
  bool cursor_emulation_ = false;
};

}  // namespace thb
