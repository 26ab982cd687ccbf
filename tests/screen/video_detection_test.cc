#include <gtest/gtest.h>

#include "platform/headless_console.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace thb {
namespace {

struct DetectionCase {
  AdapterProfile profile;
  uint8_t display_code;
  uint16_t base_segment;
  // Counted from zero: 3 stands for pages 0 to 3. CgaForty expects 7 where Cga expects 3, since a
  // 40-column page needs half the memory of an 80-column one.
  uint8_t highest_page;
  bool snow_check;
  int rows;
  int columns;
  uint16_t normal_cursor;
  bool vga_bios;
};

TEST(InitVideo, TellsTheAdaptersApart) {
  // Neighbouring rows often differ in one input. Of the Pc3270 rows, (1, 0x00) and (0, 0x04) both
  // end with highest page 0 and (1, 0x04) alone gives 3, so neither argument is enough by itself.
  const DetectionCase cases[] = {
      {AdapterProfile::Monochrome(), 1, 0xB000, 0, false, 25, 80, 0x0B0C, false},
      {AdapterProfile::Cga(), 2, 0xB800, 3, true, 25, 80, 0x0607, false},
      // The Zenith's ROM is only looked at when the window layer starts.
      {AdapterProfile::CgaZenith(), 2, 0xB800, 3, true, 25, 80, 0x0607, false},
      {AdapterProfile::CgaForty(), 2, 0xB800, 7, false, 25, 40, 0x0607, false},
      {AdapterProfile::Pcjr(), 2, 0xB800, 3, false, 25, 80, 0x0607, false},
      {AdapterProfile::ConvertibleLcd(), 2, 0xB800, 3, false, 25, 80, 0x0607, false},
      {AdapterProfile::ConvertibleMonochromeLcd(), 1, 0xB000, 3, false, 25, 80, 0x0B0C, false},
      {AdapterProfile::Pc3270(1, 0x00), 2, 0xB800, 0, false, 25, 80, 0x0607, false},
      {AdapterProfile::Pc3270(1, 0x04), 2, 0xB800, 3, false, 25, 80, 0x0607, false},
      {AdapterProfile::Pc3270(0, 0x04), 2, 0xB800, 0, false, 25, 80, 0x0607, false},
      // A table whose display byte is 0xFF is no 3270 PC: the CGA values stand.
      {AdapterProfile::Pc3270(0xFF, 0x04), 2, 0xB800, 3, true, 25, 80, 0x0607, false},
      {AdapterProfile::VgaColour(25), 8, 0xB800, 7, false, 25, 80, 0x0607, true},
      {AdapterProfile::VgaColour(50), 8, 0xB800, 7, false, 50, 80, 0x0607, true},
      {AdapterProfile::VgaMonochrome(), 7, 0xB000, 7, false, 25, 80, 0x0B0C, true},
      {AdapterProfile::Mcga(), 0x0C, 0xB800, 7, false, 25, 80, 0x0607, true},
      {AdapterProfile::Ega64k(), 4, 0xB800, 3, false, 25, 80, 0x0607, false},
      {AdapterProfile::Ega(25, 3), 4, 0xB800, 7, false, 25, 80, 0x0607, false},
      {AdapterProfile::Ega(43, 3), 4, 0xB800, 7, false, 43, 80, 0x0607, false},
      {AdapterProfile::EgaMonochrome(), 5, 0xB000, 7, false, 25, 80, 0x0B0C, false},
      // An EGA beside an active monochrome adapter: the monochrome values stand.
      {AdapterProfile::EgaInactive(), 1, 0xB000, 0, false, 25, 80, 0x0B0C, false},
  };
  for (const DetectionCase& c : cases) {
    HeadlessConsole console(c.profile);
    Video video(console);
    video.InitVideo();
    const VideoState& s = video.state();
    SCOPED_TRACE(std::string(c.profile.name));
    EXPECT_EQ(s.display_code, c.display_code);
    EXPECT_EQ(s.base_segment, c.base_segment);
    EXPECT_EQ(s.highest_page, c.highest_page);
    EXPECT_EQ(s.snow_check, c.snow_check);
    // The flag is held twice, in the state and in the drawing target, and the two must agree.
    EXPECT_EQ(video.target().snow_check, c.snow_check);
    EXPECT_EQ(video.target().rows, c.rows);
    EXPECT_EQ(video.target().columns, c.columns);
    // A cell takes two bytes, character then attribute, so 25 x 80 gives 4000 and 50 x 80 gives
    // 8000.
    EXPECT_EQ(video.target().size, c.rows * c.columns * 2);
    EXPECT_EQ(video.target().write_pos, 0);
    EXPECT_EQ(s.normal_cursor_shape, c.normal_cursor);
    EXPECT_EQ(s.vga_bios, c.vga_bios);
    // Bit 7 is masked off before comparing: a mode byte of 0x83 would be expected as 3.
    EXPECT_EQ(s.video_mode, c.profile.mode & 0x7F);
    EXPECT_EQ(s.machine_id, c.profile.machine_id);
  }
}

TEST(InitVideo, VgaTurnsCursorEmulationOnAndTallEgaTakesTheCellHeight) {
  {
    AdapterProfile vga = AdapterProfile::VgaColour(50);
    vga.ega_info = 0x61;  // emulation off before the detection
    HeadlessConsole console(vga);
    Video video(console);
    video.InitVideo();
    EXPECT_TRUE(console.VideoBios().cursor_emulation());
  }
  {
    AdapterProfile ega = AdapterProfile::Ega(43, 3);
    ega.cell_height = 10;
    HeadlessConsole console(ega);
    Video video(console);
    video.InitVideo();
    EXPECT_EQ(video.state().normal_cursor_shape, 0x0809);
    EXPECT_EQ(video.state().half_cursor_shape, 0x0509);
    EXPECT_EQ(video.state().last_scan_line, 9);
    EXPECT_EQ(console.VideoBios().ReadByte(Bios::kDataSegment, Bios::kEgaInfoByte) & 1, 1);
  }
  {
    AdapterProfile ega = AdapterProfile::Ega(25, 3);
    // Bit 0 is set beforehand, so finding it clear afterwards proves that detection cleared it. A
    // 25-row EGA ends with the bit clear, the 43-row one above with it set.
    ega.ega_info = 0x61;
    HeadlessConsole console(ega);
    Video video(console);
    video.InitVideo();
    EXPECT_EQ(console.VideoBios().ReadByte(Bios::kDataSegment, Bios::kEgaInfoByte) & 1, 0);
  }
}

TEST(InitVideo, CursorShapesAndStartShape) {
  struct {
    AdapterProfile profile;
    uint16_t start, half;
    uint8_t last_scan_line;
  } cases[] = {
      {AdapterProfile::VgaColour(25), 0x0607, 0x0407, 7},
      {AdapterProfile::Monochrome(), 0x0B0C, 0x070C, 13},
  };
  for (auto& c : cases) {
    HeadlessConsole console(c.profile);
    Video video(console);
    video.InitVideo();
    SCOPED_TRACE(std::string(c.profile.name));
    EXPECT_EQ(video.state().start_cursor_shape, c.start);
    EXPECT_EQ(video.state().half_cursor_shape, c.half);
    EXPECT_EQ(video.state().last_scan_line, c.last_scan_line);
  }
  // A monochrome adapter reporting a colour-card cursor starts from the underline of its cell.
  AdapterProfile mono = AdapterProfile::Monochrome();
  mono.cursor_type = 0x0607;
  HeadlessConsole console(mono);
  Video video(console);
  video.InitVideo();
  EXPECT_EQ(video.state().start_cursor_shape, 0x0B0C);
}

TEST(InitVideo, ScreenSmallerThanTheModeKeepsDrawingInsideIt) {
  // A profile claiming 50 rows on a 25-row screen draws within the 25 rows that exist.
  AdapterProfile vga = AdapterProfile::VgaColour(50);
  HeadlessConsole console(AdapterProfile::VgaColour(25));
  Bios bios(vga, console.Screen());
  // Holds a reference to the mismatched Bios, so that object, and the console whose screen it
  // uses, must outlive this one; the order of declaration sees to that.
  struct Console50 : HeadlessConsole {
    explicit Console50(Bios& b) : bios(b) {}
    Bios& VideoBios() override { return bios; }
    Bios& bios;
  } small(bios);
  Video video(small);
  video.InitVideo();
  EXPECT_EQ(video.target().rows, 25);
  video.FillRect(1, 1, 50, 80, 0x1F, 'X');  // runs past row 25: stopped at the end of the page
  // Page 1 begins 4096 bytes into video memory, inside what would be row 26 (bytes 4000 to 4159),
  // so a fill that did not stop would show here.
  EXPECT_EQ(small.Screen().page(1)[0], ' ');
}

// The 132-column and taller modes and back, on colour and monochrome adapters: the BIOS's data
// area, the screen and the drawing target all take the new size (a width other than 132 is the
// standard 80, rows stay within 25 to 50), every page is blank and the cursor home, and the
// cursor keeps its shape.
TEST(SetTextMode, LargerModesAndBackReachTheBiosTheScreenAndTheTarget) {
  for (const AdapterProfile& profile :
       {AdapterProfile::VgaColour(25), AdapterProfile::Monochrome()}) {
    SCOPED_TRACE(profile.name);
    HeadlessConsole console(profile);
    Video video(console);
    video.InitVideo();
    video.SetWritePage(0);
    video.FillRect(1, 1, 25, 80, 0x1F, 'X');
    video.SetCursorPos(10, 40);
    video.SetCursorShape(video.state().normal_cursor_shape);
    const uint16_t shape = video.GetCursorShape();
    Bios& bios = console.VideoBios();
    const struct {
      TextMode asked, set;
    } kModes[] = {{{132, 43}, {132, 43}},
                  {{80, 25}, {80, 25}},
                  {{100, 60}, {80, 50}},
                  {{132, 10}, {132, 25}},
                  {{80, 25}, {80, 25}}};
    for (const auto& m : kModes) {
      SCOPED_TRACE(std::to_string(m.asked.columns) + " x " + std::to_string(m.asked.rows));
      const int columns = m.set.columns;
      const int rows = m.set.rows;
      video.SetTextMode(m.asked);
      EXPECT_EQ(console.Screen().columns(), columns);
      EXPECT_EQ(console.Screen().rows(), rows);
      EXPECT_EQ(bios.GetVideoMode().columns, columns);
      EXPECT_EQ(bios.ReadWord(Bios::kDataSegment, Bios::kColumnsWord), columns);
      EXPECT_EQ(bios.ReadWord(Bios::kDataSegment, Bios::kPageLengthWord),
                ((rows * columns * 2) | 0xFF) + 1);
      if (profile.display_combination) {
        EXPECT_EQ(bios.ReadByte(Bios::kDataSegment, Bios::kRowsMinusOneByte), rows - 1);
      }
      EXPECT_EQ(video.target().columns, columns);
      EXPECT_EQ(video.target().rows, rows);
      EXPECT_EQ(video.target().capacity, console.Screen().page_bytes());
      EXPECT_EQ(console.Screen().ch(1, 1), ' ');
      EXPECT_EQ(console.Screen().attr(rows, columns), 0x07);
      EXPECT_EQ(video.CursorRow(), 1);
      EXPECT_EQ(video.CursorCol(), 1);
      EXPECT_EQ(video.GetCursorShape(), shape);
      // Drawing reaches the last column and the last row of the mode.
      video.WriteAt(rows, columns, 0x4E, "Z");
      EXPECT_EQ(console.Screen().ch(rows, columns), 'Z');
      EXPECT_EQ(console.Screen().attr(rows, columns), 0x4E);
    }
  }
}

// InitVideo leaves the snow check on for both profiles, as the detection table expects, so a
// difference here can come only from InitWindows.
TEST(InitWindows, ZenithRomTurnsSnowCheckOff) {
  struct {
    AdapterProfile profile;
    bool snow_after;
  } cases[] = {{AdapterProfile::Cga(), true}, {AdapterProfile::CgaZenith(), false}};
  for (auto& c : cases) {
    HeadlessConsole console(c.profile);
    Video video(console);
    video.InitVideo();
    Windows windows(video, WindowConfig::Thb());
    windows.InitWindows(0x07, true);
    SCOPED_TRACE(std::string(c.profile.name));
    EXPECT_EQ(video.state().snow_check, c.snow_after);
    EXPECT_EQ(video.target().snow_check, c.snow_after);
  }
}

TEST(InitWindows, ExplodeDelayFollowsTheProcessor) {
  struct {
    uint8_t processor_class;
    // The step lies between classes 1 and 2, and both sides of it are covered.
    int delay;
  } cases[] = {{0, 12}, {1, 12}, {2, 18}, {3, 18}};
  for (auto& c : cases) {
    AdapterProfile p = AdapterProfile::VgaColour(25);
    p.processor_class = c.processor_class;
    HeadlessConsole console(p);
    Video video(console);
    video.InitVideo();
    Windows windows(video, WindowConfig::Thb());
    windows.InitWindows(0x07, true);
    EXPECT_EQ(video.state().processor_class, c.processor_class);
    // The cast makes the class print as a number; a uint8_t would be streamed as a character.
    EXPECT_EQ(windows.explode_delay(), c.delay) << "class " << int(c.processor_class);
  }
}

}  // namespace
}  // namespace thb
