#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include "platform/key_names.h"

namespace thb {
namespace {

using std::chrono::milliseconds;
using TimePoint = KeyDecoder::TimePoint;

// Short for the tables below.
constexpr auto Ext = PcKey::Extended;
constexpr milliseconds kTimeout{25};
const TimePoint kStart = TimePoint{} + std::chrono::hours(1);

std::string Names(const std::vector<PcKey>& keys) {
  std::string s;
  for (PcKey k : keys) {
    s += (s.empty() ? "" : " ") + KeyName(k) + "(" + std::to_string(k.ch) + "/" +
         std::to_string(k.scan) + ")";
  }
  return "[" + s + "]";
}

void Append(std::vector<PcKey>& to, const std::vector<PcKey>& keys) {
  to.insert(to.end(), keys.begin(), keys.end());
}

// The whole input in one read, then time enough for a lone ESC to end.
std::vector<PcKey> Whole(std::string_view bytes, KeyDecoderOptions options = {}) {
  KeyDecoder d(options);
  auto keys = d.Feed(bytes, kStart);
  Append(keys, d.Tick(kStart + kTimeout));
  return keys;
}

// One byte per read, each gap well inside the timeout although the whole takes far longer.
std::vector<PcKey> ByteByByte(std::string_view bytes) {
  KeyDecoder d;
  std::vector<PcKey> keys;
  TimePoint t = kStart;
  for (char c : bytes) {
    Append(keys, d.Feed(std::string_view(&c, 1), t));
    Append(keys, d.Tick(t + kTimeout - milliseconds(1)));
    t += kTimeout - milliseconds(5);
  }
  Append(keys, d.Tick(t + kTimeout));
  return keys;
}

struct SequenceCase {
  std::string_view bytes;
  std::vector<PcKey> keys;
};

// Every form a terminal sends for the keys of the system.
const SequenceCase kSequences[] = {
    // Function keys: xterm (SS3 and CSI), rxvt, Linux console.
    {"\x1bOP", {Ext(59)}},
    {"\x1bOQ", {Ext(60)}},
    {"\x1bOR", {Ext(61)}},
    {"\x1bOS", {Ext(62)}},
    {"\x1b[11~", {Ext(59)}},
    {"\x1b[12~", {Ext(60)}},
    {"\x1b[13~", {Ext(61)}},
    {"\x1b[14~", {Ext(62)}},
    {"\x1b[15~", {Ext(63)}},
    {"\x1b[17~", {Ext(64)}},
    {"\x1b[18~", {Ext(65)}},
    {"\x1b[19~", {Ext(66)}},
    {"\x1b[20~", {Ext(67)}},
    {"\x1b[21~", {Ext(68)}},
    {"\x1b[[A", {Ext(59)}},
    {"\x1b[[B", {Ext(60)}},
    {"\x1b[[E", {Ext(63)}},
    {"\x1b[P", {Ext(59)}},
    // ... with Shift, Ctrl and Alt.
    {"\x1b[1;2P", {Ext(84)}},
    {"\x1b[1;5Q", {Ext(95)}},
    {"\x1b[1;3S", {Ext(107)}},
    {"\x1b[1;2R", {Ext(86)}},
    {"\x1b[15;2~", {Ext(88)}},
    {"\x1b[21;5~", {Ext(103)}},
    {"\x1b[17;3~", {Ext(109)}},
    {"\x1b[21;7~", {Ext(113)}},
    {"\x1bO2P", {Ext(84)}},
    {"\x1bO5R", {Ext(96)}},
    {"\x1b[25~", {Ext(86)}},
    {"\x1b[34~", {Ext(93)}},
    {"\x1b[11^", {Ext(94)}},
    {"\x1b[23~", {Ext(133)}},
    {"\x1b[24;2~", {Ext(136)}},
    // Cursor block in every spelling.
    {"\x1b[A", {Ext(72)}},
    {"\x1bOA", {Ext(72)}},
    {"\x1b[B", {Ext(80)}},
    {"\x1bOB", {Ext(80)}},
    {"\x1b[C", {Ext(77)}},
    {"\x1b[D", {Ext(75)}},
    {"\x1b[H", {Ext(71)}},
    {"\x1bOH", {Ext(71)}},
    {"\x1b[1~", {Ext(71)}},
    {"\x1b[7~", {Ext(71)}},
    {"\x1b[F", {Ext(79)}},
    {"\x1bOF", {Ext(79)}},
    {"\x1b[4~", {Ext(79)}},
    {"\x1b[8~", {Ext(79)}},
    {"\x1b[5~", {Ext(73)}},
    {"\x1b[6~", {Ext(81)}},
    {"\x1b[2~", {Ext(82)}},
    {"\x1b[3~", {Ext(83)}},
    {"\x1b[E", {Ext(76)}},
    // ... with Ctrl (xterm, rxvt), Alt, and Shift (which the PC does not tell apart).
    {"\x1b[1;5D", {Ext(115)}},
    {"\x1b[1;5C", {Ext(116)}},
    {"\x1b[1;5F", {Ext(117)}},
    {"\x1b[1;5H", {Ext(119)}},
    {"\x1b[5;5~", {Ext(132)}},
    {"\x1b[6;5~", {Ext(118)}},
    {"\x1b[1;5A", {Ext(141)}},
    {"\x1b[3;5~", {Ext(147)}},
    {"\x1b[1;6D", {Ext(115)}},
    {"\x1bOd", {Ext(115)}},
    {"\x1bOc", {Ext(116)}},
    {"\x1b[8^", {Ext(117)}},
    {"\x1b[7^", {Ext(119)}},
    {"\x1b[5^", {Ext(132)}},
    {"\x1b[6^", {Ext(118)}},
    {"\x1b[1;3A", {Ext(152)}},
    {"\x1b[1;9B", {Ext(160)}},
    {"\x1b\x1b[A", {Ext(152)}},
    {"\x1b\x1bOD", {Ext(155)}},
    {"\x1b[1;2A", {Ext(72)}},
    {"\x1b[a", {Ext(72)}},
    {"\x1b[2$", {Ext(82)}},
    // Tab, Shift-Tab, Enter, Backspace, Esc, Ctrl letters.
    {"\t", {{9, 15}}},
    {"\x1b[Z", {Ext(15)}},
    {"\r", {{13, 28}}},
    {"\x7f", {{8, 14}}},
    {"\b", {{8, 14}}},
    {"\x1b", {{27, 1}}},
    {"\x01", {{1, 30}}},
    {"\x03", {{3, 46}}},
    {"\x04", {{4, 32}}},
    {"\x10", {{16, 25}}},
    {"\x11", {{17, 16}}},
    {"\x13", {{19, 31}}},
    {"\x18", {{24, 45}}},
    {"\x19", {{25, 21}}},
    {"\x1a", {{26, 44}}},
    {"\x0f", {{15, 24}}},
    {std::string_view("\0", 1), {Ext(3)}},
    // Alt as an ESC prefix.
    {"\x1b"
     "a",
     {Ext(30)}},
    {"\x1bI", {Ext(23)}},
    {"\x1b"
     "d",
     {Ext(32)}},
    {"\x1b"
     "1",
     {Ext(120)}},
    {"\x1b"
     "0",
     {Ext(129)}},
    {"\x1b=", {Ext(131)}},
    {"\x1b\x7f", {Ext(14)}},
    {"\x1b\r", {Ext(28)}},
    // Kitty CSI u and xterm's modifyOtherKeys.
    {"\x1b[97;5u", {{1, 30}}},
    {"\x1b[105;3u", {Ext(23)}},
    {"\x1b[27u", {{27, 1}}},
    {"\x1b[13;5u", {{10, 28}}},
    {"\x1b[9;2u", {Ext(15)}},
    {"\x1b[127u", {{8, 14}}},
    {"\x1b[97:65;2u", {{'A', 30}}},
    {"\x1b[27;5;97~", {{1, 30}}},
    {"\x1b[27;3;49~", {Ext(120)}},
    // Keypad in application mode.
    {"\x1bOM", {{13, 28}}},
    {"\x1bOp", {{'0', 11}}},
    {"\x1bOk", {{'+', 13}}},
    // Typed characters, UTF-8 to code page 437.
    {"a", {{'a', 30}}},
    {"Z", {{'Z', 44}}},
    {"é", {{0x82, 0}}},
    {"ß", {{0xE1, 0}}},
    {"£½", {{0x9C, 0}, {0xAB, 0}}},
    // A character the code page lacks is a key of its own, which fields refuse with the beep.
    {"€", {Ext(scan::kUntypable)}},
    {"Ω", {{0xEA, 0}}},
    {"\u2126", {Ext(scan::kUntypable)}},
    {"\xC3", {}},
    {"\xFF"
     "a",
     {{'a', 30}}},
    // Swallowed: paste markers (the pasted text is typed), focus, mouse, reports, unknown.
    {"\x1b[200~ab\x1b[201~", {{'a', 30}, {'b', 48}}},
    {"\x1b[I", {}},
    {"\x1b[O", {}},
    {"\x1b[<0;10;5M", {}},
    {"\x1b[<0;10;5m", {}},
    {"\x1b[M !!x", {{'x', 45}}},
    {"\x1b[12;40R", {}},
    {"\x1b[?1;2c", {}},
    {"\x1b[>0;95;0c", {}},
    {"\x1b[99~", {}},
    {"\x1b[57399u", {}},
    {"\x1b[[Z", {}},
};

TEST(KeyDecoderSequences, WholeAndByteByByte) {
  for (const auto& c : kSequences) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    EXPECT_EQ(Names(Whole(c.bytes)), Names(c.keys));
    EXPECT_EQ(Names(ByteByByte(c.bytes)), Names(c.keys));
  }
}

// A sequence broken by a pause longer than the timeout after its ESC is not the key: the ESC
// was the Esc key, and what follows is typed.
TEST(KeyDecoderSequences, SplitAcrossTheTimeout) {
  for (const auto& c : kSequences) {
    if (c.bytes.size() < 2 || c.bytes[0] != '\x1b') continue;
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    KeyDecoder d;
    auto keys = d.Feed(c.bytes.substr(0, 1), kStart);
    Append(keys, d.Tick(kStart + kTimeout));
    Append(keys, d.Feed(c.bytes.substr(1), kStart + kTimeout + milliseconds(500)));
    Append(keys, d.Tick(kStart + kTimeout * 2 + milliseconds(500)));
    std::vector<PcKey> expected = {{27, 1}};
    Append(expected, Whole(c.bytes.substr(1)));
    EXPECT_EQ(Names(keys), Names(expected));
  }
}

TEST(KeyDecoderEscape, AltKeyVersusEscThenKey) {
  {
    SCOPED_TRACE("ESC and x in one read: Alt-X");
    EXPECT_EQ(Whole("\x1bx"), (std::vector<PcKey>{Ext(45)}));
  }
  {
    SCOPED_TRACE("ESC, a tick after the timeout, then x: Esc and x");
    KeyDecoder d;
    EXPECT_TRUE(d.Feed("\x1b", kStart).empty());
    EXPECT_TRUE(d.Tick(kStart + kTimeout - milliseconds(1)).empty());
    EXPECT_EQ(d.Tick(kStart + kTimeout), (std::vector<PcKey>{{27, 1}}));
    EXPECT_EQ(d.Feed("x", kStart + milliseconds(40)), (std::vector<PcKey>{{'x', 45}}));
  }
  {
    SCOPED_TRACE("ESC, then x after the timeout with no tick between: Esc and x");
    KeyDecoder d;
    d.Feed("\x1b", kStart);
    EXPECT_EQ(d.Feed("x", kStart + kTimeout), (std::vector<PcKey>{{27, 1}, {'x', 45}}));
  }
  {
    SCOPED_TRACE("ESC, then x inside the timeout: Alt-X");
    KeyDecoder d;
    d.Feed("\x1b", kStart);
    EXPECT_EQ(d.Feed("x", kStart + kTimeout - milliseconds(1)), (std::vector<PcKey>{Ext(45)}));
  }
  {
    SCOPED_TRACE("Esc pressed twice is two Esc keys, not Alt-Esc");
    EXPECT_EQ(Whole("\x1b\x1b"), (std::vector<PcKey>{{27, 1}, {27, 1}}));
  }
  {
    SCOPED_TRACE("ESC before a character without an Alt form is Esc, then the character");
    EXPECT_EQ(Whole("\x1b!"), (std::vector<PcKey>{{27, 1}, {'!', 2}}));
  }
}

TEST(KeyDecoderEscape, DeadlineFollowsTheLastByte) {
  KeyDecoder d;
  EXPECT_FALSE(d.Deadline().has_value());
  d.Feed("\x1b", kStart);
  EXPECT_EQ(d.Deadline(), kStart + kTimeout);
  d.Feed("[1;", kStart + milliseconds(20));
  EXPECT_EQ(d.Deadline(), kStart + milliseconds(20) + kTimeout);
  EXPECT_EQ(d.Feed("5F", kStart + milliseconds(40)), (std::vector<PcKey>{Ext(117)}));
  EXPECT_FALSE(d.pending());
  EXPECT_FALSE(d.Deadline().has_value());
}

TEST(KeyDecoderEscape, UnfinishedSequencesResolveWithoutKeysOfTheirOwn) {
  EXPECT_EQ(Whole("\x1b["), (std::vector<PcKey>{Ext(26)}));  // Alt-[
  EXPECT_EQ(Whole("\x1bO"), (std::vector<PcKey>{Ext(24)}));  // Alt-O
  EXPECT_TRUE(Whole("\x1b[1;5").empty());
  // A sequence broken off by a control byte drops its start and keeps the byte.
  EXPECT_EQ(Whole("\x1b[1\r"), (std::vector<PcKey>{{13, 28}}));
  // Garbage without end never grows without bound.
  KeyDecoder d;
  d.Feed("\x1b[" + std::string(1000, '1'), kStart);
  d.Tick(kStart + kTimeout);
  EXPECT_FALSE(d.pending());
}

TEST(KeyDecoderOptions, TerminalFlavoursAndCharacterSets) {
  KeyDecoderOptions rxvt;
  rxvt.shift_function_keys_as_f11 = true;
  EXPECT_EQ(Whole("\x1b[23~", rxvt), (std::vector<PcKey>{Ext(84)}));  // Shift-F1
  EXPECT_EQ(Whole("\x1b[24~", rxvt), (std::vector<PcKey>{Ext(85)}));
  KeyDecoderOptions latin1;
  latin1.utf8 = false;
  EXPECT_EQ(Whole("\xe9\xa3", latin1), (std::vector<PcKey>{{0x82, 0}, {0x9C, 0}}));
  // Without a UTF-8 locale a terminal may still send UTF-8: whole sequences are characters.
  EXPECT_EQ(Names(Whole("M\xc3\xbcl", latin1)),
            Names({TypedKey('M'), TypedKey(0x81), TypedKey('l')}));
  EXPECT_EQ(Whole("\xc2\xbd\xfc", latin1),
            (std::vector<PcKey>{TypedKey(0xAB), TypedKey(0x81)}));                        // ½ ü
  EXPECT_EQ(Whole("\xe2\x82\xac", latin1), (std::vector<PcKey>{Ext(scan::kUntypable)}));  // €
  {
    KeyDecoder split(latin1);
    EXPECT_TRUE(split.Feed("\xc3", kStart).empty()) << "waits for the rest of the sequence";
    EXPECT_EQ(split.Feed("\xa9", kStart + milliseconds(5)), (std::vector<PcKey>{TypedKey(0x82)}));
    // A lone Latin-1 letter that could start a sequence is taken once nothing follows.
    EXPECT_TRUE(split.Feed("\xe9", kStart + milliseconds(50)).empty());
    EXPECT_EQ(split.Tick(kStart + milliseconds(50) + kTimeout),
              (std::vector<PcKey>{TypedKey(0x82)}));
  }
  KeyDecoderOptions slow;
  slow.esc_timeout = milliseconds(300);
  KeyDecoder d(slow);
  d.Feed("\x1b", kStart);
  EXPECT_TRUE(d.Tick(kStart + milliseconds(200)).empty());
  EXPECT_EQ(d.Feed("[A", kStart + milliseconds(250)), (std::vector<PcKey>{Ext(72)}));
}

TEST(KeyDecoderAdded, TerminalKeyStringsFillTheGapsAndWin) {
  KeyDecoder d;
  d.AddSequence("\x1b[99z", Ext(63));
  d.AddSequence("\x1bxyz", Ext(64));
  d.AddSequence("\x7f", Ext(99));  // not an escape string: ignored
  EXPECT_EQ(d.Feed("\x1b[99z", kStart), (std::vector<PcKey>{Ext(63)}));
  // The terminal's own string wins over a built-in form of the same bytes.
  d.AddSequence("\x1b[A", Ext(99));
  EXPECT_EQ(d.Feed("\x1b[A", kStart), (std::vector<PcKey>{Ext(99)}));
  EXPECT_EQ(d.Feed("\x1b[B", kStart), (std::vector<PcKey>{Ext(80)})) << "the others stay";
  // The start of a longer string waits for the rest instead of being Alt-X.
  EXPECT_TRUE(d.Feed("\x1bx", kStart).empty());
  EXPECT_EQ(d.Feed("yz", kStart + milliseconds(10)), (std::vector<PcKey>{Ext(64)}));
  d.Feed("\x1bx", kStart + milliseconds(100));
  EXPECT_EQ(d.Tick(kStart + milliseconds(100) + kTimeout), (std::vector<PcKey>{Ext(45)}));
  EXPECT_EQ(d.Feed("\x7f", kStart + milliseconds(200)), (std::vector<PcKey>{{8, 14}}));
}

}  // namespace
}  // namespace thb
