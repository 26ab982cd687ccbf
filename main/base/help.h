// The help window of thb: one topic of the help texts (main/base/help_texts.h) in window
// descriptor 11, shown until a key is pressed. It leaves nothing behind: the window is closed
// and the key consumed before it returns.
#pragma once

#include <string_view>

#include "main/base/help_texts.h"

namespace thb {

struct Thb;

// Shows help topic t (1..16). Topics 1..11 carry their title on the top frame line; every topic
// carries the descriptor's own name ("[ Help ]") on the bottom one. Any other t shows nothing.
void HelpWindow(Thb& thb, int topic);

// Shows a help text of ten lines that is no topic of the system's (the list view's keys) in the
// same window, under `title`.
void HelpWindow(Thb& thb, std::string_view title, const HelpTopicText& text);

}  // namespace thb
