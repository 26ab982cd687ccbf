#include <gtest/gtest.h>

#include "platform/terminal.h"

namespace thb {
namespace {

TEST(DescribeTerminal, ColoursGlyphsAndKeysFromTheEnvironment) {
  struct Case {
    const char* name;
    TerminalEnvironment env;
    ColourMode colours;
    bool utf8;
    bool cursor_shapes;
    bool linux_console;
    bool shift_f1_as_f11;
    int esc_ms;
  };
  auto Env = [](std::string term, int colours, std::string locale = "en_GB.UTF-8") {
    TerminalEnvironment env;
    env.term = std::move(term);
    env.terminfo_colours = colours;
    env.locale = std::move(locale);
    return env;
  };
  TerminalEnvironment no_color = Env("xterm-256color", 256);
  no_color.no_color = true;
  TerminalEnvironment truecolour = Env("ansi", 8);
  truecolour.colorterm = "truecolor";
  TerminalEnvironment slow = Env("xterm", 8);
  slow.escdelay = "100";
  TerminalEnvironment fast = Env("xterm", 8);
  fast.escdelay = "0";
  TerminalEnvironment huge = Env("xterm", 8);
  huge.escdelay = "100000";
  TerminalEnvironment junk = Env("xterm", 8);
  junk.escdelay = "soon";
  const Case kCases[] = {
      {"xterm-256color", Env("xterm-256color", 256), ColourMode::kSixteen, true, true, false, false,
       25},
      {"xterm says 8", Env("xterm", 8), ColourMode::kSixteen, true, true, false, false, 25},
      {"tmux", Env("tmux-256color", 256), ColourMode::kSixteen, true, true, false, false, 25},
      {"screen says 8", Env("screen", 8), ColourMode::kSixteen, true, true, false, false, 25},
      {"rxvt", Env("rxvt-unicode-256color", 256), ColourMode::kSixteen, true, true, false, true,
       25},
      {"Linux console", Env("linux", 8), ColourMode::kEight, true, false, true, true, 25},
      {"unknown 8-colour", Env("ansi", 8), ColourMode::kEight, true, true, false, false, 25},
      {"COLORTERM", truecolour, ColourMode::kSixteen, true, true, false, false, 25},
      {"NO_COLOR", no_color, ColourMode::kMonochrome, true, true, false, false, 25},
      {"no description", Env("someterm", -1), ColourMode::kEight, true, true, false, false, 25},
      {"vt220 says 0", Env("vt220", 0), ColourMode::kMonochrome, true, true, false, false, 25},
      {"dumb", Env("dumb", -1), ColourMode::kMonochrome, true, false, false, false, 25},
      {"C locale", Env("xterm", 8, "C"), ColourMode::kSixteen, false, true, false, false, 25},
      {"utf8 spelling", Env("xterm", 8, "C.utf8"), ColourMode::kSixteen, true, true, false, false,
       25},
      {"ESCDELAY longer", slow, ColourMode::kSixteen, true, true, false, false, 100},
      {"ESCDELAY never shorter", fast, ColourMode::kSixteen, true, true, false, false, 25},
      {"ESCDELAY at most 2 s", huge, ColourMode::kSixteen, true, true, false, false, 2000},
      {"ESCDELAY not a number", junk, ColourMode::kSixteen, true, true, false, false, 25},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TerminalCapabilities caps = DescribeTerminal(c.env);
    EXPECT_EQ(caps.render.colours, c.colours);
    EXPECT_EQ(caps.render.utf8, c.utf8);
    EXPECT_EQ(caps.keys.utf8, c.utf8);
    EXPECT_EQ(caps.render.cursor_shapes, c.cursor_shapes);
    EXPECT_EQ(caps.linux_console, c.linux_console);
    EXPECT_EQ(caps.keys.shift_function_keys_as_f11, c.shift_f1_as_f11);
    EXPECT_EQ(caps.keys.esc_timeout.count(), c.esc_ms);
  }
}

TEST(DescribeTerminal, TerminfoKeyStringsReachTheDecoder) {
  TerminalEnvironment env;
  env.term = "xterm";
  env.terminfo_keys = {{"\x1b[99z", PcKey{0, 59}}};
  EXPECT_EQ(DescribeTerminal(env).key_strings, env.terminfo_keys);
}

}  // namespace
}  // namespace thb
