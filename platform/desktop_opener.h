// The desktop's opener: a paper that is no picture (a PDF, a scan in a format the terminal
// cannot draw) is handed to xdg-open, which opens it in the program the desktop has for it.
// Only where there is a desktop (DISPLAY or WAYLAND_DISPLAY set): over ssh or on the Linux
// console there is none, and the caller says where the file is instead.
// The opener runs as a child of its own, with the file's path as its one argument (no shell
// reads it), its input and output away from the terminal, so the screen stays as it is, and it
// is not waited for: the program it starts lives on after it, and thb goes on at once.
#pragma once

#include <string>

#include "platform/file_system.h"

namespace thb {

inline constexpr const char* kDesktopOpener = "xdg-open";

// DISPLAY or WAYLAND_DISPLAY is set and not empty.
bool DesktopPresent();

// Starts `opener` (found through PATH) on `path`. NotFound where it is not installed; ok once it
// runs.
Status OpenOnDesktop(const std::string& opener, const std::string& path);

}  // namespace thb
