/*
 * Checks how facts about the surroundings (TERM, locale, colour and delay variables, what terminfo
 * reported) become the settings the program draws and reads keys with. The tests fill a
 * TerminalEnvironment by hand and give it to DescribeTerminal, so the terminal they run in does
 * not matter. The result is compared field by field, or passed on: to TerminalModeBytes for the
 * bytes sent on entering and leaving, or to a KeyDecoder that then has to recognise key strings.
 * Only the last test reads the installed descriptions through ReadTerminfo, so it needs them on
 * the machine. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "platform/key_names.h"
#include "platform/terminal.h"
#include "platform/terminfo.h"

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
    // Compared with the key decoder's settings, not the renderer's; only the rxvt and Linux
    // console rows expect it.
    bool shift_f1_as_f11;
    // Expected escape timeout in milliseconds: 25 unless ESCDELAY asks for more, and at most 2000.
    int esc_ms;
  };
  // A description as the system's terminfo has it: found unless it has no colours number at
  // all, cursor shapes where it lists them (xterm's and tmux's do).
  auto Env = [](std::string term, int colours, std::string locale = "en_GB.UTF-8") {
    TerminalEnvironment env;
    // A negative number stands for a missing description, which also takes away cursor addressing.
    // Zero is different: the description was found and says there are no colours, as in the vt220
    // row.
    env.terminfo_found = colours >= 0;
    env.terminfo_cursor_addressing = colours >= 0;
    env.terminfo_cursor_shapes =
        term.starts_with("xterm") || term.starts_with("tmux") || term == "ansi" || term == "linux";
    // This move has to come after the prefix tests above, which still read term; a moved-from
    // string need not hold its text any more.
    env.term = std::move(term);
    env.terminfo_colours = colours;
    env.locale = std::move(locale);
    return env;
  };
  TerminalEnvironment no_color = Env("xterm-256color", 256);
  no_color.no_color = true;
  // Plain ansi with 8 colours gives kEight in its own row, so kSixteen for this one can only come
  // from COLORTERM.
  TerminalEnvironment truecolour = Env("ansi", 8);
  truecolour.colorterm = "truecolor";
  // Four delays around the limits: 100 lies between them and is kept, 0 is raised to 25, 100000 is
  // cut to 2000, and a word that is no number gives 25, as if the variable were unset.
  TerminalEnvironment slow = Env("xterm", 8);
  slow.escdelay = "100";
  TerminalEnvironment fast = Env("xterm", 8);
  fast.escdelay = "0";
  TerminalEnvironment huge = Env("xterm", 8);
  huge.escdelay = "100000";
  TerminalEnvironment junk = Env("xterm", 8);
  junk.escdelay = "soon";
  // The colour mode is not simply terminfo's number. 256 gives sixteen colours, and so does 8 for
  // xterm and screen, while linux and ansi with 8 stay at eight. Without a description someterm
  // still gets eight, but dumb gets none.
  const Case kCases[] = {
      {"xterm-256color", Env("xterm-256color", 256), ColourMode::kSixteen, true, true, false, false,
       25},
      {"xterm says 8", Env("xterm", 8), ColourMode::kSixteen, true, true, false, false, 25},
      {"tmux", Env("tmux-256color", 256), ColourMode::kSixteen, true, true, false, false, 25},
      // Descriptions that list no cursor shapes get none.
      {"screen says 8", Env("screen", 8), ColourMode::kSixteen, true, false, false, false, 25},
      {"rxvt", Env("rxvt-unicode-256color", 256), ColourMode::kSixteen, true, false, false, true,
       25},
      {"Linux console", Env("linux", 8), ColourMode::kEight, true, false, true, true, 25},
      {"unknown 8-colour", Env("ansi", 8), ColourMode::kEight, true, true, false, false, 25},
      {"COLORTERM", truecolour, ColourMode::kSixteen, true, true, false, false, 25},
      {"NO_COLOR", no_color, ColourMode::kMonochrome, true, true, false, false, 25},
      {"no description", Env("someterm", -1), ColourMode::kEight, true, false, false, false, 25},
      {"vt220 says 0", Env("vt220", 0), ColourMode::kMonochrome, true, false, false, false, 25},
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
    // The renderer and the key decoder hold separate flags; both must follow the locale, or typed
    // letters and drawn ones would be treated differently.
    EXPECT_EQ(caps.keys.utf8, c.utf8);
    EXPECT_EQ(caps.render.cursor_shapes, c.cursor_shapes);
    EXPECT_EQ(caps.linux_console, c.linux_console);
    EXPECT_EQ(caps.keys.shift_function_keys_as_f11, c.shift_f1_as_f11);
    // count() gives the bare number of ticks, so the expected values hold only while the timeout
    // is kept in milliseconds.
    EXPECT_EQ(caps.keys.esc_timeout.count(), c.esc_ms);
  }
}

// Colours count as declined only if NO_COLOR took something away. With it set, linux at 8 would
// have had colours, so they were declined; vt220 at 0 and dumb would have been monochrome anyway,
// so nothing was. An undescribed someterm counts as having colours, in line with the eight it gets
// in the table above.
TEST(DescribeTerminal, NoColorIsAChoiceOnlyWhereTheTerminalHasColours) {
  const struct {
    const char* term;
    int colours;
    bool no_color;
    bool declined;
  } cases[] = {
      {"xterm-256color", 256, true, true},
      {"linux", 8, true, true},
      {"xterm-256color", 256, false, false},
      {"vt220", 0, true, false},
      {"dumb", -1, true, false},
      {"someterm", -1, true, true},
  };
  for (const auto& c : cases) {
    TerminalEnvironment env;
    env.term = c.term;
    env.terminfo_found = c.colours >= 0;
    env.terminfo_colours = c.colours;
    // Set even for the rows without a description, so that the rows differ only in name, colours
    // and NO_COLOR.
    env.terminfo_cursor_addressing = true;
    env.no_color = c.no_color;
    const TerminalCapabilities caps = DescribeTerminal(env);
    EXPECT_EQ(caps.colours_declined, c.declined) << c.term << " NO_COLOR " << c.no_color;
    // Monochrome is required whether or not the colours count as declined. Rows without NO_COLOR
    // are left out here, since their colour modes are covered by the first test.
    if (c.no_color) {
      EXPECT_EQ(caps.render.colours, ColourMode::kMonochrome) << c.term;
    }
  }
}

TEST(DescribeTerminal, TerminfoKeyStringsReachTheDecoder) {
  TerminalEnvironment env;
  env.term = "xterm";
  env.terminfo_keys = {{"\x1b[99z", PcKey{0, 59}}};
  // The whole table is compared, so an entry that is lost, changed or added on the way would fail.
  EXPECT_EQ(DescribeTerminal(env).key_strings, env.terminfo_keys);
}

TEST(DescribeTerminal, OnlyATerminalThatPlacesTheCursorIsUsed) {
  const struct {
    const char* term;
    bool found;
    bool addressing;
    bool usable;
  } cases[] = {
      {"xterm", true, true, true},
      {"dumb", true, false, false},       // its description has no cursor addressing
      {"someterm", false, false, false},  // no description at all
      {"", false, false, false},          // TERM not set
  };
  for (const auto& c : cases) {
    TerminalEnvironment env;
    env.term = c.term;
    env.terminfo_found = c.found;
    env.terminfo_cursor_addressing = c.addressing;
    const TerminalCapabilities caps = DescribeTerminal(env);
    // An empty message means the terminal can be used; otherwise the text says why not, and is
    // printed if the check fails.
    EXPECT_EQ(caps.unusable.empty(), c.usable) << c.term << ": " << caps.unusable;
    // An unset TERM is left out because searching for an empty string succeeds at position 0 in
    // any text, so the check would prove nothing.
    if (!c.usable && c.term[0] != 0) {
      EXPECT_NE(caps.unusable.find(c.term), std::string::npos) << "the message names TERM";
    }
  }
}

// The character set is taken from the part after the dot, in several spellings and with a modifier
// such as @euro behind it. ISO-8859-15 must not pass for Latin-1 although its name begins the same
// way, and a locale that names no set, such as de_DE, gets neither flag.
TEST(DescribeTerminal, ALatin1LocaleGetsItsLetters) {
  const struct {
    const char* locale;
    bool utf8;
    bool latin1;
  } cases[] = {
      {"en_US.ISO-8859-1", false, true},
      {"de_DE.iso88591", false, true},
      {"fr_FR.latin1@euro", false, true},
      {"de_DE.ISO-8859-15", false, false},
      {"C", false, false},
      {"de_DE", false, false},
      {"en_US.UTF-8", true, false},
  };
  for (const auto& c : cases) {
    TerminalEnvironment env;
    env.term = "xterm";
    env.terminfo_found = env.terminfo_cursor_addressing = true;
    env.locale = c.locale;
    const TerminalCapabilities caps = DescribeTerminal(env);
    EXPECT_EQ(caps.render.utf8, c.utf8) << c.locale;
    EXPECT_EQ(caps.render.latin1, c.latin1) << c.locale;
  }
}

// One environment is described twice with only the locale changed, so the locale alone decides
// whether the terminal's line-drawing strings are handed on or withheld.
TEST(DescribeTerminal, TheLineDrawingSetServesOnlyWithoutUtf8) {
  TerminalEnvironment env;
  env.term = "vt100";
  env.terminfo_found = env.terminfo_cursor_addressing = true;
  env.terminfo_line_drawing = {"lkqq", "\x0e", "\x0f", "\x1b)0"};
  env.locale = "C";
  EXPECT_EQ(DescribeTerminal(env).render.line_drawing, env.terminfo_line_drawing);
  env.locale = "en_US.UTF-8";
  EXPECT_FALSE(DescribeTerminal(env).render.line_drawing.available());
}

// What the run sets on leaving is put back as it was: xterm's Alt-as-Esc is saved and restored,
// never left on or off by force; the Linux console, without an alternate screen, is cleared.
TEST(TerminalModeBytes, EachModeSetForTheRunIsGivenBack) {
  const struct {
    const char* term;
    bool meta;   // xterm's Alt-as-Esc saved, set, restored
    bool clear;  // the screen cleared on leaving
  } cases[] = {
      {"xterm-256color", true, false}, {"xterm", true, false}, {"tmux-256color", false, false},
      {"screen", false, false},        {"linux", false, true}, {"vt100", false, false},
  };
  for (const auto& c : cases) {
    TerminalEnvironment env;
    env.term = c.term;
    env.terminfo_found = env.terminfo_cursor_addressing = true;
    const TerminalModes modes = TerminalModeBytes(DescribeTerminal(env));
    // Searches for a sequence anywhere in the bytes, so the checks do not fix the order or what
    // else is sent, apart from the save-before-set check below.
    const auto has = [](const std::string& bytes, std::string_view what) {
      return bytes.find(what) != std::string::npos;
    };
    // Expected for each terminal in the table, the Linux console included; there the clearing
    // checked at the end does the work on leaving.
    EXPECT_TRUE(has(modes.enter, "\x1b[?1049h")) << c.term;
    EXPECT_TRUE(has(modes.leave, "\x1b[?1049l")) << c.term;
    EXPECT_TRUE(has(modes.leave, "\x1b[?25h")) << c.term << ": the cursor shown again";
    EXPECT_TRUE(has(modes.leave, "\x1b[?7h")) << c.term << ": autowrap back on";
    // Comparing with the flag checks both ways: xterm must get the save, set and restore
    // sequences, and the others must not get them.
    EXPECT_EQ(has(modes.enter, "\x1b[?1036;1039s"), c.meta) << c.term;
    EXPECT_EQ(has(modes.enter, "\x1b[?1036;1039h"), c.meta) << c.term;
    EXPECT_EQ(has(modes.leave, "\x1b[?1036;1039r"), c.meta) << c.term;
    if (c.meta) {
      // Saving after setting would record the program's own value, and leaving would then restore
      // that instead of the user's. A missing sequence is caught by the checks above, not by this
      // comparison.
      EXPECT_LT(modes.enter.find("\x1b[?1036;1039s"), modes.enter.find("\x1b[?1036;1039h"))
          << "saved before it is set";
    }
    EXPECT_EQ(has(modes.leave, "\x1b[2J"), c.clear) << c.term;
  }
}

// The key strings of the system's own descriptions, as the programs add them to the decoder:
// each gives its key, whatever the built-in forms make of the same bytes (a VT100's F5..F10 are
// ESC O t..x and ESC O l, the keypad's in the built-in table).
TEST(TerminfoKeys, EachTerminalsOwnStringsGiveTheirKeys) {
  for (const char* term : {"vt100", "vt220", "xterm", "rxvt", "screen", "linux"}) {
    SCOPED_TRACE(term);
    const std::optional<TerminfoEntry> entry = ReadTerminfo(term);
    // ASSERT leaves the whole test, so one missing description also skips the terminals after it
    // and the VT100 checks below.
    ASSERT_TRUE(entry.has_value()) << "ncurses-base describes " << term;
    EXPECT_TRUE(entry->cursor_addressing);
    TerminalEnvironment env;
    env.term = term;
    env.terminfo_found = true;
    env.terminfo_cursor_addressing = true;
    env.terminfo_keys = entry->keys;
    const TerminalCapabilities caps = DescribeTerminal(env);
    KeyDecoder decoder(caps.keys);
    for (const auto& [bytes, key] : caps.key_strings) decoder.AddSequence(bytes, key);
    // The decoder is told the time by its caller, so the test uses a made-up clock and does not
    // have to sleep.
    const auto start = std::chrono::steady_clock::time_point{};
    for (const auto& [bytes, key] : entry->keys) {
      if (bytes.empty() || bytes[0] != '\x1b') continue;  // single bytes are typed characters
      std::vector<PcKey> keys = decoder.Feed(bytes, start);
      // A string that is also the start of a longer one may be held back until the escape timeout.
      // One second is far beyond the default 25 ms, so whatever was held comes out here and does
      // not run into the next string.
      const std::vector<PcKey> more = decoder.Tick(start + std::chrono::seconds(1));
      keys.insert(keys.end(), more.begin(), more.end());
      // Exactly one key must come out; a right key followed by stray characters fails too.
      EXPECT_EQ(keys, std::vector<PcKey>{key}) << KeyName(key);
    }
  }
  const std::optional<TerminfoEntry> vt100 = ReadTerminfo("vt100");
  ASSERT_TRUE(vt100.has_value());
  // Built without any terminal's settings, so these results rest on the added strings and the
  // decoder's defaults.
  KeyDecoder decoder;
  for (const auto& [bytes, key] : vt100->keys) decoder.AddSequence(bytes, key);
  const auto start = std::chrono::steady_clock::time_point{};
  // The letters do not run in step with the keys: u is F6 and x is F10, but F8 is l. No Tick is
  // needed, so each string must give its key as soon as it is complete.
  EXPECT_EQ(decoder.Feed("\x1bOx", start), std::vector<PcKey>{PcKey::Extended(scan::kF10)});
  EXPECT_EQ(decoder.Feed("\x1bOu", start), std::vector<PcKey>{PcKey::Extended(scan::kF6)});
  EXPECT_EQ(decoder.Feed("\x1bOl", start), std::vector<PcKey>{PcKey::Extended(scan::kF8)});
}

}  // namespace
}  // namespace thb
