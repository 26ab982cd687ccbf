#include "platform/bios.h"

#include <algorithm>

namespace thb {

namespace {

// Where the stand-in keeps the ROM tables it points to; any free ROM address would do.
constexpr uint16_t kConvertibleTableOffset = 0xF0E4;
constexpr uint16_t k3270TableOffset = 0xE000;
constexpr uint16_t k3270DisplayByte = 2;
constexpr uint16_t k3270FlagsByte = 6;

// The data area has one column and row pair per page, 16 bytes from 0x50 to 0x5F, so page numbers
// run from 0 to 7.
constexpr int kPages = 8;
// VGA and EGA scan lines of a text screen, divided among the rows to get the cell height.
constexpr int kVgaScanLines = 400;
constexpr int kEgaScanLines = 350;
constexpr int kFontHeightMin = 8;
constexpr int kVgaFontHeightMax = 16;
constexpr int kCgaCellHeight = 8;
constexpr int kMonochromeCellHeight = 14;
// 0040:0087 at power on: 256 KB fitted, EGA active, cursor emulation on.
constexpr uint8_t kEgaInfoDefault = 0x60;
constexpr uint8_t kEgaInfoNotActive = 0x08;
constexpr uint8_t kEgaInfoNoCursorEmulation = 0x01;

// The BIOS's regen length: a page rounded up to 256 bytes (80 x 25 gives 4096).
uint16_t PageLength(int rows, int columns) {
  // The OR fills the low byte and the 1 carries into the next 256: 80 x 43 needs 6880 bytes
  // (0x1AE0), which becomes 0x1AFF and then 0x1B00, or 6912. A size already on a boundary moves on
  // by a full 256.
  return static_cast<uint16_t>(((rows * columns * 2) | 0xFF) + 1);
}

// Common start of the profiles without EGA or VGA services: ega and display_combination keep their
// false defaults, so the data area gets no row count or cell height. Callers override fields
// afterwards.
AdapterProfile CgaBase(std::string_view name) {
  AdapterProfile p;
  p.name = name;
  p.mode = 3;
  p.machine_id = AdapterProfile::kMachinePc;
  p.processor_class = 0;
  p.cell_height = kCgaCellHeight;
  p.ega_info = 0;
  p.cursor_type = PcScreen::kColourCursor;
  return p;
}

}  // namespace

AdapterProfile AdapterProfile::VgaColour(int rows) {
  AdapterProfile p;
  p.name = "VGA colour";
  p.rows = static_cast<uint8_t>(std::clamp(rows, PcScreen::kMinRows, PcScreen::kMaxRows));
  p.display_combination = true;
  p.active_display = 8;
  p.ega = true;
  // Divides by the clamped row count: 25 rows give 16 lines, 43 give 9 and 50 give 8. The bounds
  // keep fewer rows at 16 and more rows at 8.
  p.cell_height =
      static_cast<uint8_t>(std::clamp(kVgaScanLines / p.rows, kFontHeightMin, kVgaFontHeightMax));
  return p;
}

AdapterProfile AdapterProfile::Monochrome() {
  AdapterProfile p;
  p.name = "Monochrome";
  p.mode = 7;
  p.cell_height = kMonochromeCellHeight;
  p.ega_info = 0;
  p.cursor_type = PcScreen::kMonochromeCursor;
  return p;
}

AdapterProfile AdapterProfile::Cga() {
  return CgaBase("CGA");
}

AdapterProfile AdapterProfile::CgaZenith() {
  AdapterProfile p = CgaBase("CGA on a Zenith");
  p.zenith = true;
  return p;
}

AdapterProfile AdapterProfile::CgaForty() {
  AdapterProfile p = CgaBase("CGA 40 columns");
  p.mode = 1;
  p.columns = 40;
  return p;
}

AdapterProfile AdapterProfile::Pcjr() {
  AdapterProfile p = CgaBase("PCjr");
  p.machine_id = kMachinePcjr;
  return p;
}

AdapterProfile AdapterProfile::ConvertibleLcd() {
  AdapterProfile p = CgaBase("PC Convertible LCD");
  p.machine_id = kMachineConvertible;
  p.convertible_display = kConvertibleLcd;
  return p;
}

AdapterProfile AdapterProfile::ConvertibleMonochromeLcd() {
  // Starts from the colour LCD profile to keep its machine id and display word; the mode, cell
  // height and cursor differ.
  AdapterProfile p = ConvertibleLcd();
  p.name = "PC Convertible LCD, mode 7";
  p.mode = 7;
  p.cell_height = kMonochromeCellHeight;
  p.cursor_type = PcScreen::kMonochromeCursor;
  return p;
}

AdapterProfile AdapterProfile::Pc3270(uint8_t display, uint8_t flags) {
  AdapterProfile p = CgaBase("3270 PC");
  p.pc3270 = true;
  p.pc3270_display = display;
  p.pc3270_flags = flags;
  return p;
}

AdapterProfile AdapterProfile::Ega(int rows, uint8_t memory) {
  AdapterProfile p;
  p.name = "EGA colour";
  p.rows = static_cast<uint8_t>(std::clamp(rows, PcScreen::kMinRows, PcScreen::kMaxRows));
  p.machine_id = kMachineAt;
  p.processor_class = 2;
  p.ega = true;
  p.ega_memory = memory;
  // 350 lines give 14 per cell at 25 rows and 8 at 43; 14 is also the upper bound for fewer rows.
  p.cell_height = static_cast<uint8_t>(
      std::clamp(kEgaScanLines / p.rows, kFontHeightMin, static_cast<int>(kMonochromeCellHeight)));
  p.ega_info = kEgaInfoDefault;
  return p;
}

AdapterProfile AdapterProfile::Ega64k() {
  AdapterProfile p = Ega(25, 0);
  p.name = "EGA colour 64 KB";
  return p;
}

AdapterProfile AdapterProfile::EgaInactive() {
  AdapterProfile p = Ega(25, 3);
  p.name = "EGA beside an active monochrome adapter";
  p.mode = 7;
  p.cursor_type = PcScreen::kMonochromeCursor;
  // Gives 0x68: bit 3 marks the EGA as inactive while bit 0 stays clear, so cursor emulation still
  // starts on. The ega flag stays set, so GetEgaInformation answers for the card although mode 7
  // belongs to the other adapter.
  p.ega_info = kEgaInfoDefault | kEgaInfoNotActive;
  return p;
}

AdapterProfile AdapterProfile::EgaMonochrome() {
  AdapterProfile p = Ega(25, 3);
  p.name = "EGA monochrome";
  p.mode = 7;
  p.ega_monochrome = 1;
  p.cursor_type = PcScreen::kMonochromeCursor;
  return p;
}

AdapterProfile AdapterProfile::VgaMonochrome() {
  AdapterProfile p = VgaColour(25);
  p.name = "VGA monochrome";
  p.mode = 7;
  p.active_display = 7;
  p.ega_monochrome = 1;
  p.cursor_type = PcScreen::kMonochromeCursor;
  return p;
}

// Answers the display combination call but not the EGA information call, as ega stays false.
// Either flag is enough for the constructor to store rows and cell height.
AdapterProfile AdapterProfile::Mcga() {
  AdapterProfile p;
  p.name = "MCGA";
  p.machine_id = 0xFA;  // PS/2 model 30
  p.processor_class = 0;
  p.display_combination = true;
  p.active_display = 0x0C;
  return p;
}

Bios::Bios(const AdapterProfile& profile, PcScreen& screen) : profile_(profile), screen_(screen) {
  const int rows = profile_.rows;
  data_area_[kVideoModeByte] = profile_.mode;
  SetDataWord(kColumnsWord, profile_.columns);
  SetDataWord(kPageLengthWord, PageLength(rows, profile_.columns));
  SetDataWord(kCursorTypeWord, profile_.cursor_type);
  // Only EGA-class BIOSes keep the screen's rows and cell height; older ones leave zeros there.
  if (profile_.ega || profile_.display_combination) {
    data_area_[kRowsMinusOneByte] = static_cast<uint8_t>(rows - 1);
    SetDataWord(kCellHeightWord, profile_.cell_height);
  }
  data_area_[kEgaInfoByte] = profile_.ega_info;
  // A clear bit 0 means emulation only on adapters with EGA or VGA services; the older profiles
  // hold 0 in this byte too, hence the test of the flags.
  cursor_emulation_ = (profile_.ega || profile_.display_combination) &&
                      !(profile_.ega_info & kEgaInfoNoCursorEmulation);

  rom_[Linear(kRomSegment, kMachineIdOffset)] = profile_.machine_id;
  if (profile_.zenith) PutRomBytes(kZenithSignatureOffset, kZenithSignature);
  if (profile_.machine_id == AdapterProfile::kMachineConvertible) {
    // Low byte first, as ReadWord expects: 0x5140 is stored as 0x40 and then 0x51.
    rom_[Linear(kRomSegment, kConvertibleTableOffset)] =
        static_cast<uint8_t>(profile_.convertible_display & 0xFF);
    rom_[Linear(kRomSegment, kConvertibleTableOffset + 1)] =
        static_cast<uint8_t>(profile_.convertible_display >> 8);
  }
  // Just these two table bytes are stored; the other offsets read as 0.
  if (profile_.pc3270) {
    rom_[Linear(kRomSegment, k3270TableOffset + k3270DisplayByte)] = profile_.pc3270_display;
    rom_[Linear(kRomSegment, k3270TableOffset + k3270FlagsByte)] = profile_.pc3270_flags;
  }

  // Power-on: page 0 shown, the cursor where the screen has it, in the adapter's shape.
  data_area_[kCursorPositions] = static_cast<uint8_t>(std::max(screen_.cursor_col() - 1, 0));
  // The screen counts from 1, so 1 is subtracted, and a position of 0 is held at 0 instead of
  // wrapping to 255.
  data_area_[kCursorPositions + 1] = static_cast<uint8_t>(std::max(screen_.cursor_row() - 1, 0));
  screen_.set_active_page(0);
  screen_.set_cursor_shape(profile_.cursor_type);
  ShowCursorOfActivePage();
}

Bios::VideoMode Bios::GetVideoMode() const {
  // Mode and columns come from the profile but the page from the data area, so a WriteByte to
  // 0040:0062 shows up here and one to 0040:0049 does not.
  return {profile_.mode, profile_.columns, data_area_[kActivePageByte]};
}

void Bios::SetCursorType(uint16_t cx) {
  SetDataWord(kCursorTypeWord, cx);
  screen_.set_cursor_shape(cx);
}

void Bios::SetCursorPosition(uint8_t page, uint8_t row, uint8_t col) {
  // Page 8 would land on 0x60, the cursor type word, so higher pages are ignored.
  if (page >= kPages) return;
  data_area_[kCursorPositions + 2 * page] = col;
  data_area_[kCursorPositions + 2 * page + 1] = row;
  // A move on a hidden page is just remembered; SelectActivePage shows it when that page comes up.
  if (page == data_area_[kActivePageByte]) ShowCursorOfActivePage();
}

void Bios::SelectActivePage(uint8_t page) {
  if (page >= kPages) return;
  data_area_[kActivePageByte] = page;
  // With a page length of 4096, page 3 starts at 12288 (0x3000).
  SetDataWord(kPageOffsetWord,
              static_cast<uint16_t>(page * ReadWord(kDataSegment, kPageLengthWord)));
  screen_.set_active_page(page);
  // Has to follow the store of the page byte, which it reads to find the new page's cursor.
  ShowCursorOfActivePage();
}

void Bios::SetTextMode(TextMode mode) {
  screen_.SetMode(mode.columns, mode.rows);
  profile_.columns = static_cast<uint8_t>(screen_.columns());
  profile_.rows = static_cast<uint8_t>(screen_.rows());
  SetDataWord(kColumnsWord, profile_.columns);
  if (profile_.ega || profile_.display_combination) {
    data_area_[kRowsMinusOneByte] = static_cast<uint8_t>(profile_.rows - 1);
  }
  SetDataWord(kPageLengthWord, PageLength(screen_.rows(), profile_.columns));
  for (int i = 0; i < 2 * kPages; ++i) data_area_[kCursorPositions + i] = 0;
  SelectActivePage(0);
}

FarPointer Bios::GetDisplayParameters() const {
  if (profile_.machine_id != AdapterProfile::kMachineConvertible) return {};
  return {kRomSegment, kConvertibleTableOffset};
}

FarPointer Bios::Get3270Configuration() const {
  if (!profile_.pc3270) return {};
  return {kRomSegment, k3270TableOffset};
}

Bios::DisplayCombination Bios::ReadDisplayCombination() const {
  if (!profile_.display_combination) return {};
  constexpr uint8_t kSupported = 0x1A;
  return {kSupported, profile_.active_display, profile_.alternate_display};
}

Bios::EgaInformation Bios::GetEgaInformation() const {
  // The default result carries 0x10 in bl, the value that tells the caller there is no EGA.
  if (!profile_.ega) return {};
  return {profile_.ega_monochrome, profile_.ega_memory, 0, profile_.ega_switches};
}

void Bios::EnableCursorEmulation() {
  if (!profile_.ega && !profile_.display_combination) return;
  cursor_emulation_ = true;
  // The flag and bit 0 of the information byte change together, so callers of cursor_emulation()
  // and readers of 0040:0087 get the same answer.
  data_area_[kEgaInfoByte] &= static_cast<uint8_t>(~kEgaInfoNoCursorEmulation);
}

uint8_t Bios::ReadByte(uint16_t segment, uint16_t offset) const {
  // Comparing linear addresses lets different segment and offset pairs reach the same byte:
  // 0040:0049 and 0000:0449 are both 0x449.
  const uint32_t at = Linear(segment, offset);
  if (at >= kDataAreaStart && at < kDataAreaStart + kDataAreaBytes) {
    return data_area_[at - kDataAreaStart];
  }
  const auto rom = rom_.find(at);
  return rom == rom_.end() ? 0 : rom->second;
}

uint16_t Bios::ReadWord(uint16_t segment, uint16_t offset) const {
  // The offset wraps within the segment: a word at offset 0xFFFF takes its high byte from offset
  // 0.
  return static_cast<uint16_t>(ReadByte(segment, offset) |
                               ReadByte(segment, static_cast<uint16_t>(offset + 1)) << 8);
}

void Bios::WriteByte(uint16_t segment, uint16_t offset, uint8_t value) {
  const uint32_t at = Linear(segment, offset);
  if (at >= kDataAreaStart && at < kDataAreaStart + kDataAreaBytes) {
    // Changes memory alone: the screen's cursor and page stay as they are until a service call
    // passes new values on.
    data_area_[at - kDataAreaStart] = value;
  }
  // Anything else is ROM or not there: writes are lost, as on the machine.
}

// The offset must be at most 254, since two bytes are written into the 256-byte array without a
// check.
void Bios::SetDataWord(uint16_t offset, uint16_t value) {
  data_area_[offset] = static_cast<uint8_t>(value & 0xFF);
  data_area_[offset + 1] = static_cast<uint8_t>(value >> 8);
}

void Bios::PutRomBytes(uint16_t offset, std::string_view bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    rom_[Linear(kRomSegment, static_cast<uint16_t>(offset + i))] = static_cast<uint8_t>(bytes[i]);
  }
}

void Bios::ShowCursorOfActivePage() {
  const int page = data_area_[kActivePageByte];
  // Each pair is column then row, while set_cursor takes the row first: page 1 has its column at
  // 0x52 and its row at 0x53. Adding 1 turns them into screen positions.
  screen_.set_cursor(data_area_[kCursorPositions + 2 * page + 1] + 1,
                     data_area_[kCursorPositions + 2 * page] + 1);
}

}  // namespace thb
