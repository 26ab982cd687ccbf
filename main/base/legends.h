// The key legends of thb: ten lines shown on the bottom screen row from column 2, the key names
// ("F1", "AltI", "SftTab", ...) picked out in their own colour and the words after the dashes in
// the legend colour. The legend stays on screen until the next one is shown; legend 10 (blanks)
// clears it.
#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace thb {

struct Thb;

inline constexpr int kLegendCount = 10;
inline constexpr size_t kLegendCapacity = 70;  // each legend is a string[70]
inline constexpr int kLegendColumn = 2;

// Legends 1..10, at index n - 1.
inline constexpr std::array<std::string_view, kLegendCount> kLegends = {
    "  F1-Help   F2-Add   F4-Modify  F6-Delete  F8-Print  F10-Exit     ",   // 1 data window
    "  F1-Help     Esc-Stop                                            ",   // 2 adding records
    " F1-Help           F10-Exit                                       ",   // 3 not shown by thb
    " AltI-Fld Insert  AltD-Fld Delete  Tab-Right  SftTab-Left  Esc-Quit",  // 4 data defaults
    " F1-Help Enter-Main Menu                                          ",   // 5 title screen
    " F1-Help F2-Add F4-Insert F6-Modify F8-Delete F9-Exit             ",   // 6 to 9: not shown
    " F1-Help F2-Add F4-Insert F6-Modify F8-Delete F9-Exit             ",
    " F1-Help F2-Add F4-Insert F6-Modify F8-Delete F9-Exit             ",
    " F1-Help F2-Add F4-Insert F6-Modify F8-Delete F9-Exit             ",
    "                                                                  ",  // 10 clears the line
};

// The keys beyond the system's that the data window has, named on legend 1's line behind the
// system's own names (two blanks after "F10-Exit"), so its text stays as it was.
inline constexpr std::string_view kDataWindowMoreKeys = "F5-List";
inline constexpr size_t kMoreKeysAt = 63;  // index in the line, from the legend column

inline constexpr int kLegendDataWindow = 1;
inline constexpr int kLegendAdding = 2;
inline constexpr int kLegendDataDefaults = 4;
inline constexpr int kLegendTitleScreen = 5;
inline constexpr int kLegendBlank = 10;

// One key name of a legend: its first character's index in the legend text (0-based) and its
// length.
struct LegendKeyName {
  size_t start = 0;
  size_t length = 0;
  friend bool operator==(const LegendKeyName&, const LegendKeyName&) = default;
};

// The key names of a legend: for each "-", the run of letters and digits just before it (a run
// that does not start after a blank takes the character before it too, as the system draws it).
std::vector<LegendKeyName> LegendKeyNames(std::string_view legend);

// Shows legend n (1..10) on the bottom row from column 2 in the status area's window attribute,
// its key names in the status area's extra attribute 2. Any other n shows nothing.
void ShowLegend(Thb& thb, int n);

}  // namespace thb
