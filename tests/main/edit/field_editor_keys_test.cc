// Long random key sequences over every editing style: whatever the user presses, the editors
// stay inside their field, keep the text within its limit and only ever hold characters the
// field accepts or already had. The sequences come from a fixed seed, so a failure repeats.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "fields/pictures.h"
#include "main/edit/field_editor.h"
#include "screen/keys.h"

namespace thb {
namespace {

namespace ek = editor_key;
namespace fk = field_editor_key;

constexpr uint8_t kKeys[] = {
    ek::kHome,  ek::kEnd,   ek::kLeft,  ek::kRight, ek::kDel,   ek::kBackspace,
    ek::kCtrlA, ek::kCtrlD, fk::kCtrlF, fk::kCtrlG, fk::kCtrlS, fk::kCtrlY,
    ek::kEsc,   ek::kF1,    ek::kPgDn,  '0',        '5',        '9',
    '.',        'a',        'Z',        ' ',        '~',        200 + 10,
    127,        0x82,
};

// Presses random keys, never the exit set's keys other than Esc, until the budget is spent,
// then Enter; checks every write and cursor placement against the field's cells.
class RandomIo final : public FieldEditorIo {
 public:
  RandomIo(uint32_t seed, int presses, int cells) : random_(seed), left_(presses), cells_(cells) {}

  void WriteCells(int first_cell, std::string_view cells) override {
    EXPECT_GE(first_cell, 0);
    EXPECT_LE(first_cell + static_cast<int>(cells.size()), cells_);
  }
  void PlaceCursor(int cell) override {
    EXPECT_GE(cell, 0);
    EXPECT_LE(cell, cells_);  // at most one cell past the picture, behind a full text
  }
  EditorKey ReadKey() override {
    if (left_-- <= 0) return {ek::kEnter, true};
    const uint8_t code =
        kKeys[std::uniform_int_distribution<size_t>(0, std::size(kKeys) - 1)(random_)];
    // Codes from 128 up come both as extended keys and as typed letters of the code page.
    return {code, code < 128 || std::bernoulli_distribution(0.5)(random_)};
  }
  void Beep() override {}
  void Help() override {}

 private:
  std::mt19937 random_;
  int left_;
  int cells_;
};

struct Style {
  std::string_view name;
  std::string picture;
  int limit;
  CodeSet accepted;
  bool numeric;
  std::string text;
};

TEST(FieldEditorKeysTest, RandomKeysStayInsideTheField) {
  const Style styles[] = {
      {"text", std::string(8, kPictureCell), 8, TextCharacters(), false, "ABCD    "},
      {"date", std::string(kDatePicture), kDateLimit, DigitCharacters(), false, "1231  "},
      {"phone", std::string(kPhonePicture), kPhoneLimit, DigitCharacters(), false, "2125551234"},
      {"number", std::string(kNumberPicture), kNumberLimit, DigitCharacters(), true, "123456789"},
      {"dollar", std::string(kDollarPicture), kDollarLimit, DollarCharacters(), true, "    12.50"},
      {"short", "###", 5, DollarCharacters(), true, "12345"},
  };
  const CodeSet exits = StandingExitSet();
  for (const Style& style : styles) {
    for (uint32_t seed = 1; seed <= 300; ++seed) {
      SCOPED_TRACE(std::string(style.name) + " seed " + std::to_string(seed));
      const int cells = std::max(static_cast<int>(style.picture.size()), style.limit);
      RandomIo io(seed, 60, cells);
      const EditRequest request{style.text, style.picture, style.limit, style.accepted, exits};
      const EditResult result =
          style.numeric ? RunNumericEditor(io, request) : RunPictureEditor(io, request);
      std::string text = result.text;
      if (style.numeric) {
        // Right-aligned in the picture; the digits themselves within the limit.
        ASSERT_GE(text.size(), style.picture.size());
        std::erase(text, ' ');
      }
      EXPECT_LE(text.size(), std::max(static_cast<size_t>(style.limit), style.text.size()));
      for (char c : text) {
        const bool had = style.text.find(c) != std::string::npos;
        EXPECT_TRUE(had || c == ' ' || style.accepted.test(static_cast<uint8_t>(c)))
            << "character " << int(static_cast<uint8_t>(c));
      }
    }
  }
}

}  // namespace
}  // namespace thb
