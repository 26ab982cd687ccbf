// The keys the menu system and form entry test, in the form ReadMenuKey leaves them: a character
// code, or (with the extended flag) a scan code from platform/pc_key.h.
#pragma once

#include <cstdint>

#include "platform/pc_key.h"

namespace thb::menu_key {

// Characters.
inline constexpr uint8_t kCtrlA = 1;
inline constexpr uint8_t kCtrlD = 4;
inline constexpr uint8_t kCtrlF = 6;
inline constexpr uint8_t kCtrlG = 7;
inline constexpr uint8_t kBackspace = 8;
inline constexpr uint8_t kTab = 9;
inline constexpr uint8_t kEnter = 13;
inline constexpr uint8_t kCtrlR = 18;
inline constexpr uint8_t kCtrlS = 19;
inline constexpr uint8_t kCtrlU = 21;
inline constexpr uint8_t kCtrlV = 22;
inline constexpr uint8_t kCtrlY = 25;
inline constexpr uint8_t kEsc = 27;

// Scan codes of the function keys the menus use.
inline constexpr uint8_t kF1 = scan::kF1;
inline constexpr uint8_t kF2 = scan::kF1 + 1;
inline constexpr uint8_t kF10 = scan::kF1 + 9;

}  // namespace thb::menu_key
