#include "tests/support/golden_screen.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/cp437.h"

namespace thb {
namespace {

constexpr int kMostRowsShown = 12;
constexpr char kBar = '|';
constexpr std::string_view kAttributesHeading = "attributes";

std::string Heading(int columns, int rows) {
  return "golden screen " + std::to_string(columns) + " x " + std::to_string(rows);
}

// The file's lines for an image.
std::vector<std::string> Lines(const ScreenImage& image) {
  std::vector<std::string> lines = {Heading(image.columns, image.rows)};
  for (const std::string& row : image.text) lines.push_back(kBar + row + kBar);
  lines.emplace_back(kAttributesHeading);
  for (const std::string& row : image.attrs) lines.push_back(row);
  return lines;
}

// The characters of a row of text, one string each (UTF-8 sequences kept whole).
std::vector<std::string> Characters(std::string_view row) {
  std::vector<std::string> out;
  for (size_t i = 0; i < row.size();) {
    size_t length = 1;
    const auto lead = static_cast<unsigned char>(row[i]);
    if (lead >= 0xF0) {
      length = 4;
    } else if (lead >= 0xE0) {
      length = 3;
    } else if (lead >= 0xC0) {
      length = 2;
    }
    out.emplace_back(row.substr(i, length));
    i += length;
  }
  return out;
}

bool ReadGolden(const std::string& path, std::vector<std::string>* lines) {
  std::ifstream in(path);
  if (!in) return false;
  for (std::string line; std::getline(in, line);) lines->push_back(line);
  return true;
}

// The image the lines of a golden file describe; false when they are not one of that size.
bool ParseGolden(const std::vector<std::string>& lines, int columns, int rows, ScreenImage* image) {
  const size_t expected_lines = 2 + 2 * static_cast<size_t>(rows);
  if (lines.size() != expected_lines || lines[0] != Heading(columns, rows) ||
      lines[1 + static_cast<size_t>(rows)] != kAttributesHeading) {
    return false;
  }
  image->columns = columns;
  image->rows = rows;
  for (int r = 0; r < rows; ++r) {
    const std::string& row = lines[1 + static_cast<size_t>(r)];
    if (row.size() < 2 || row.front() != kBar || row.back() != kBar) return false;
    image->text.push_back(row.substr(1, row.size() - 2));
    image->attrs.push_back(lines[2 + static_cast<size_t>(rows + r)]);
  }
  return true;
}

// A mark under each cell that differs ('^'), for the diff.
std::string Marks(const std::vector<std::string>& expected, const std::vector<std::string>& actual,
                  int cell_width) {
  std::string marks;
  const size_t cells = std::max(expected.size(), actual.size());
  for (size_t c = 0; c < cells; ++c) {
    const bool same = c < expected.size() && c < actual.size() && expected[c] == actual[c];
    marks += std::string(static_cast<size_t>(cell_width), same ? ' ' : '^');
  }
  while (!marks.empty() && marks.back() == ' ') marks.pop_back();
  return marks;
}

std::vector<std::string> HexCells(std::string_view row) {
  std::vector<std::string> out;
  for (size_t i = 0; i < row.size(); i += 2) out.emplace_back(row.substr(i, 2));
  return out;
}

// "column 2: 1F expected, 07 shown; ..." for the first few cells whose attributes differ.
std::string CellsThatDiffer(const std::vector<std::string>& expected,
                            const std::vector<std::string>& actual) {
  constexpr int kMostCellsNamed = 6;
  std::string out;
  int named = 0;
  for (size_t c = 0; c < std::min(expected.size(), actual.size()); ++c) {
    if (expected[c] == actual[c]) continue;
    if (named == kMostCellsNamed) return out + "; ...";
    out += (named++ == 0 ? "" : "; ") + std::string("column ") + std::to_string(c + 1) + ": " +
           expected[c] + " expected, " + actual[c] + " shown";
  }
  return out;
}

std::string Diff(const ScreenImage& expected, const ScreenImage& actual) {
  std::ostringstream out;
  int shown = 0, differing = 0;
  for (int r = 0; r < actual.rows; ++r) {
    const auto row = static_cast<size_t>(r);
    const bool text_differs = expected.text[row] != actual.text[row];
    const bool attrs_differ = expected.attrs[row] != actual.attrs[row];
    if (!text_differs && !attrs_differ) continue;
    ++differing;
    if (shown == kMostRowsShown) continue;
    ++shown;
    out << "row " << r + 1 << ":\n";
    if (text_differs) {
      out << "  expected " << kBar << expected.text[row] << kBar << "\n"
          << "  actual   " << kBar << actual.text[row] << kBar << "\n"
          << "            "
          << Marks(Characters(expected.text[row]), Characters(actual.text[row]), 1) << "\n";
    }
    if (attrs_differ) {
      if (!text_differs) out << "  text     " << kBar << actual.text[row] << kBar << "\n";
      out << "  expected attributes " << expected.attrs[row] << "\n"
          << "  actual attributes   " << actual.attrs[row] << "\n"
          << "                      "
          << Marks(HexCells(expected.attrs[row]), HexCells(actual.attrs[row]), 2) << "\n"
          << "  " << CellsThatDiffer(HexCells(expected.attrs[row]), HexCells(actual.attrs[row]))
          << "\n";
    }
  }
  if (differing > shown) out << "(" << differing - shown << " more rows differ)\n";
  return out.str();
}

bool Updating() {
  const char* update = std::getenv("THB_GOLDEN_UPDATE");
  return update != nullptr && *update != '\0' && std::string_view(update) != "0";
}

}  // namespace

ScreenImage ScreenImage::FromCells(int columns, int rows,
                                   const std::function<Cell(int row, int column)>& cell) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  ScreenImage image;
  image.columns = columns;
  image.rows = rows;
  for (int r = 1; r <= rows; ++r) {
    std::string text, attrs;
    for (int c = 1; c <= columns; ++c) {
      const Cell here = cell(r, c);
      text += here.text;
      attrs += kHex[here.attr >> 4];
      attrs += kHex[here.attr & 0x0F];
    }
    image.text.push_back(std::move(text));
    image.attrs.push_back(std::move(attrs));
  }
  return image;
}

ScreenImage ScreenImage::Of(const PcScreen& screen) {
  return FromCells(screen.columns(), screen.rows(), [&](int row, int column) {
    return Cell{std::string(Cp437ToUtf8(screen.ch(row, column))), screen.attr(row, column)};
  });
}

std::string GoldenPath(std::string_view name, int columns, int rows) {
  return (std::filesystem::path(THB_SOURCE_DIR) / "tests" / "golden" /
          (std::string(name) + "." + std::to_string(columns) + "x" + std::to_string(rows) + ".txt"))
      .string();
}

testing::AssertionResult MatchesGolden(const ScreenImage& image, std::string_view name) {
  return MatchesGoldenFile(image, GoldenPath(name, image.columns, image.rows));
}

testing::AssertionResult MatchesGoldenFile(const ScreenImage& image, const std::string& path) {
  const std::vector<std::string> lines = Lines(image);
  std::vector<std::string> kept;
  const bool present = ReadGolden(path, &kept);
  if (Updating()) {
    if (present && kept == lines) return testing::AssertionSuccess();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::trunc);
    for (const std::string& line : lines) out << line << "\n";
    out.close();
    if (!out) return testing::AssertionFailure() << "cannot write the golden screen " << path;
    std::cout << "[golden] " << (present ? "rewrote " : "wrote ") << path << "\n";
    return testing::AssertionSuccess();
  }
  if (!present) {
    return testing::AssertionFailure()
           << "no golden screen " << path << " (scripts/update-goldens writes it)";
  }
  if (kept == lines) return testing::AssertionSuccess();
  ScreenImage expected;
  if (!ParseGolden(kept, image.columns, image.rows, &expected)) {
    return testing::AssertionFailure()
           << "the golden screen " << path << " is not a screen of " << image.columns << " x "
           << image.rows << " (scripts/update-goldens rewrites it)";
  }
  return testing::AssertionFailure()
         << "the screen differs from the golden screen " << path << ":\n"
         << Diff(expected, image)
         << "After an intended change, scripts/update-goldens rewrites the golden screens.";
}

}  // namespace thb
