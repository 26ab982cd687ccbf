// Pictures in the terminal: a picture's pixels turned into what a terminal draws them with —
// sixel graphics, the kitty graphics protocol, or Unicode block symbols in colour elsewhere —
// by the chafa library, which is loaded by name only when a picture is first shown, so that a
// machine without it still runs everything else and is told plainly what is missing. Which of
// the forms a terminal has is read from the setting THB_PICTURES where it is set, else from
// TERM: no terminal says for sure whether it has sixel, and a query would race the keys typed
// meanwhile, so only the terminals known for it get pixels (kitty's own TERM, foot, mlterm,
// contour, wezterm), and every other one, tmux and screen among them, symbols.
// Pure but for loading the library: it makes bytes and never writes them anywhere.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/colours.h"

namespace thb {

inline constexpr const char* kPicturesSetting = "THB_PICTURES";

enum class PictureForm : uint8_t { kSymbols, kSixel, kKitty };

// A picture's pixels: rows top to bottom, four bytes each, red, green, blue and alpha (not
// premultiplied).
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// The cells a picture may take on the screen, and one cell's size in pixels on the terminal
// (what sixel and kitty pictures are scaled by).
struct PictureCells {
  int columns = 0;
  int rows = 0;
  int cell_width = 10;
  int cell_height = 20;
};

// The form THB_PICTURES names ("sixel", "kitty", "symbols"), else the one TERM is known for;
// nothing for a THB_PICTURES that names none of them (the caller says so).
std::optional<PictureForm> PictureFormFor(std::string_view setting, std::string_view term);
std::string_view PictureFormName(PictureForm form);

// How a picture is drawn: its form, the terminal's colours, and whether it takes UTF-8 (the
// block symbols) or only ASCII.
struct PictureStyle {
  PictureForm form = PictureForm::kSymbols;
  ColourMode colours = ColourMode::kSixteen;
  bool utf8 = true;
};

// What a picture became: the bytes, and the cells they cover from the area's top left corner.
// Symbols come as one line of bytes per row, to be put each at its own row.
struct RenderedPicture {
  std::vector<std::string> lines;
  int columns = 0;
  int rows = 0;
};

class ChafaLibrary {
 public:
  // The library's name on a running system.
  static constexpr const char* kName = "libchafa.so.0";
  // Loads it; null when it or a function of it is missing, *error then saying so, naming the
  // package to install.
  static std::unique_ptr<ChafaLibrary> Load(const std::string& name, std::string* error);
  ~ChafaLibrary();
  ChafaLibrary(const ChafaLibrary&) = delete;
  ChafaLibrary& operator=(const ChafaLibrary&) = delete;

  // The picture, as large as fits `cells` with its proportions kept.
  RenderedPicture Render(const Picture& picture, const PictureStyle& style,
                         const PictureCells& cells) const;

  struct Functions;

 private:
  ChafaLibrary() = default;
  void* handle_ = nullptr;
  std::unique_ptr<Functions> functions_;
};

}  // namespace thb
