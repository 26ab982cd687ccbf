#include "platform/terminal_picture.h"

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <utility>

namespace thb {

// The few functions of chafa (and of glib under it, for the text chafa hands back) that draw a
// picture, with the C types of the library's interface: opaque pointers, int for gint and
// gboolean, float for gfloat, and its enumerations as the numbers they stand for. Declared
// here, not taken from chafa's headers, so that building needs no chafa at all.
struct ChafaLibrary::Functions {
  struct GString {
    char* str;
    size_t len;
    size_t allocated_len;
  };
  using Map = void*;
  using Config = void*;
  using Canvas = void*;

  Map (*chafa_symbol_map_new)() = nullptr;
  void (*chafa_symbol_map_add_by_tags)(Map, int) = nullptr;
  void (*chafa_symbol_map_unref)(Map) = nullptr;
  Config (*chafa_canvas_config_new)() = nullptr;
  void (*chafa_canvas_config_set_geometry)(Config, int, int) = nullptr;
  void (*chafa_canvas_config_set_cell_geometry)(Config, int, int) = nullptr;
  void (*chafa_canvas_config_set_canvas_mode)(Config, int) = nullptr;
  void (*chafa_canvas_config_set_pixel_mode)(Config, int) = nullptr;
  void (*chafa_canvas_config_set_symbol_map)(Config, Map) = nullptr;
  void (*chafa_canvas_config_unref)(Config) = nullptr;
  Canvas (*chafa_canvas_new)(Config) = nullptr;
  void (*chafa_canvas_draw_all_pixels)(Canvas, int, const uint8_t*, int, int, int) = nullptr;
  GString* (*chafa_canvas_print)(Canvas, void*) = nullptr;
  void (*chafa_canvas_unref)(Canvas) = nullptr;
  void (*chafa_calc_canvas_geometry)(int, int, int*, int*, float, int, int) = nullptr;
  char* (*g_string_free)(GString*, int) = nullptr;
};

namespace {

// chafa's enumerations, as its interface numbers them.
constexpr int kPixelRgba8Unassociated = 4;
constexpr int kCanvasTruecolor = 0;
constexpr int kCanvasIndexed16 = 3;
constexpr int kCanvasForegroundBackground = 5;
constexpr int kCanvasIndexed8 = 6;
constexpr int kPixelModeSymbols = 0;
constexpr int kPixelModeSixels = 1;
constexpr int kPixelModeKitty = 2;
constexpr int kTagSpace = 1 << 0;
constexpr int kTagSolid = 1 << 1;
constexpr int kTagBlock = 1 << 3;
constexpr int kTagHalf = (1 << 8) | (1 << 9);
constexpr int kTagAscii = 1 << 14;
constexpr int kTrue = 1;
constexpr int kFalse = 0;
constexpr int kBytesPerPixel = 4;

constexpr const char* kChafaPackage = "Debian package libchafa0";

std::string LoaderText() {
  const char* text = ::dlerror();
  return text != nullptr ? text : "unknown error";
}

template <typename Function>
bool Find(void* handle, const char* name, Function* function) {
  ::dlerror();
  void* symbol = ::dlsym(handle, name);
  if (symbol == nullptr) return false;
  *function = reinterpret_cast<Function>(symbol);
  return true;
}

int CanvasModeOf(ColourMode colours) {
  switch (colours) {
    case ColourMode::kMonochrome:
      return kCanvasForegroundBackground;
    case ColourMode::kEight:
      return kCanvasIndexed8;
    case ColourMode::kSixteen:
      return kCanvasIndexed16;
  }
  return kCanvasIndexed16;
}

int PixelModeOf(PictureForm form) {
  switch (form) {
    case PictureForm::kSixel:
      return kPixelModeSixels;
    case PictureForm::kKitty:
      return kPixelModeKitty;
    case PictureForm::kSymbols:
      return kPixelModeSymbols;
  }
  return kPixelModeSymbols;
}

std::vector<std::string> LinesOf(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    lines.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::optional<PictureForm> PictureFormFor(std::string_view setting, std::string_view term) {
  if (setting == "sixel") return PictureForm::kSixel;
  if (setting == "kitty") return PictureForm::kKitty;
  if (setting == "symbols") return PictureForm::kSymbols;
  if (!setting.empty()) return std::nullopt;
  if (term == "xterm-kitty" || term == "xterm-ghostty") return PictureForm::kKitty;
  constexpr std::array<std::string_view, 5> kSixelTerminals = {"foot", "mlterm", "contour",
                                                               "wezterm", "yaft"};
  for (std::string_view known : kSixelTerminals) {
    if (term.starts_with(known)) return PictureForm::kSixel;
  }
  return PictureForm::kSymbols;
}

std::string_view PictureFormName(PictureForm form) {
  switch (form) {
    case PictureForm::kSixel:
      return "sixel";
    case PictureForm::kKitty:
      return "kitty";
    case PictureForm::kSymbols:
      return "symbols";
  }
  return "symbols";
}

std::unique_ptr<ChafaLibrary> ChafaLibrary::Load(const std::string& name, std::string* error) {
  // Its symbols stay its own, and it stays loaded once loaded: glib keeps state of its own
  // that unloading would strand.
  void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (handle == nullptr) {
    *error = std::string("pictures are drawn by the chafa library (") + kChafaPackage +
             "), which is not here: " + LoaderText();
    return nullptr;
  }
  std::unique_ptr<ChafaLibrary> library(new ChafaLibrary);
  library->handle_ = handle;
  library->functions_ = std::make_unique<Functions>();
  Functions& f = *library->functions_;
  const bool found =
      Find(handle, "chafa_symbol_map_new", &f.chafa_symbol_map_new) &&
      Find(handle, "chafa_symbol_map_add_by_tags", &f.chafa_symbol_map_add_by_tags) &&
      Find(handle, "chafa_symbol_map_unref", &f.chafa_symbol_map_unref) &&
      Find(handle, "chafa_canvas_config_new", &f.chafa_canvas_config_new) &&
      Find(handle, "chafa_canvas_config_set_geometry", &f.chafa_canvas_config_set_geometry) &&
      Find(handle, "chafa_canvas_config_set_cell_geometry",
           &f.chafa_canvas_config_set_cell_geometry) &&
      Find(handle, "chafa_canvas_config_set_canvas_mode", &f.chafa_canvas_config_set_canvas_mode) &&
      Find(handle, "chafa_canvas_config_set_pixel_mode", &f.chafa_canvas_config_set_pixel_mode) &&
      Find(handle, "chafa_canvas_config_set_symbol_map", &f.chafa_canvas_config_set_symbol_map) &&
      Find(handle, "chafa_canvas_config_unref", &f.chafa_canvas_config_unref) &&
      Find(handle, "chafa_canvas_new", &f.chafa_canvas_new) &&
      Find(handle, "chafa_canvas_draw_all_pixels", &f.chafa_canvas_draw_all_pixels) &&
      Find(handle, "chafa_canvas_print", &f.chafa_canvas_print) &&
      Find(handle, "chafa_canvas_unref", &f.chafa_canvas_unref) &&
      Find(handle, "chafa_calc_canvas_geometry", &f.chafa_calc_canvas_geometry) &&
      // glib's, found through chafa's handle, which searches the libraries chafa loaded.
      Find(handle, "g_string_free", &f.g_string_free);
  if (!found) {
    *error = std::string("the chafa library here is too old to draw pictures (") + kChafaPackage +
             " 1.8 or later): " + LoaderText();
    return nullptr;
  }
  return library;
}

ChafaLibrary::~ChafaLibrary() {
  if (handle_ != nullptr) ::dlclose(handle_);
}

RenderedPicture ChafaLibrary::Render(const Picture& picture, const PictureStyle& style,
                                     const PictureCells& cells) const {
  RenderedPicture rendered;
  const size_t pixels = static_cast<size_t>(std::max(picture.width, 0)) *
                        static_cast<size_t>(std::max(picture.height, 0));
  if (pixels == 0 || picture.rgba.size() != pixels * kBytesPerPixel || cells.columns < 1 ||
      cells.rows < 1) {
    return rendered;
  }
  const Functions& f = *functions_;
  // As many cells as the picture needs, with its proportions, within those given: a cell is
  // about twice as high as it is wide.
  int columns = cells.columns;
  int rows = cells.rows;
  const float font_ratio = static_cast<float>(std::max(cells.cell_width, 1)) /
                           static_cast<float>(std::max(cells.cell_height, 1));
  f.chafa_calc_canvas_geometry(picture.width, picture.height, &columns, &rows, font_ratio, kFalse,
                               kFalse);
  columns = std::clamp(columns, 1, cells.columns);
  rows = std::clamp(rows, 1, cells.rows);

  Functions::Map map = f.chafa_symbol_map_new();
  f.chafa_symbol_map_add_by_tags(
      map, style.utf8 ? kTagBlock | kTagSpace | kTagSolid | kTagHalf : kTagAscii | kTagSpace);
  Functions::Config config = f.chafa_canvas_config_new();
  f.chafa_canvas_config_set_geometry(config, columns, rows);
  f.chafa_canvas_config_set_cell_geometry(config, std::max(cells.cell_width, 1),
                                          std::max(cells.cell_height, 1));
  // Pixels take the colours the picture has; symbols those the terminal shows.
  f.chafa_canvas_config_set_canvas_mode(
      config, style.form == PictureForm::kSymbols ? CanvasModeOf(style.colours) : kCanvasTruecolor);
  f.chafa_canvas_config_set_pixel_mode(config, PixelModeOf(style.form));
  f.chafa_canvas_config_set_symbol_map(config, map);
  Functions::Canvas canvas = f.chafa_canvas_new(config);
  f.chafa_canvas_draw_all_pixels(canvas, kPixelRgba8Unassociated, picture.rgba.data(),
                                 picture.width, picture.height, picture.width * kBytesPerPixel);
  Functions::GString* text = f.chafa_canvas_print(canvas, nullptr);
  const std::string_view bytes(text->str, text->len);
  if (style.form == PictureForm::kSymbols) {
    rendered.lines = LinesOf(bytes);
  } else {
    rendered.lines.emplace_back(bytes);
  }
  f.g_string_free(text, kTrue);
  f.chafa_canvas_unref(canvas);
  f.chafa_canvas_config_unref(config);
  f.chafa_symbol_map_unref(map);
  rendered.columns = columns;
  rendered.rows = rows;
  return rendered;
}

}  // namespace thb
