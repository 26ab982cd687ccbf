#include "tools/print_pdf.h"

#include <algorithm>

#include "platform/cp437.h"
#include "tools/cairo_library.h"

namespace thb {
namespace {

constexpr double kPointsPerInch = 72;
constexpr double kSheetWidth = 8.5 * kPointsPerInch;
constexpr double kSheetHeight = 11 * kPointsPerInch;
constexpr double kMargin = 0.25 * kPointsPerInch;
constexpr double kLineHeight = kPointsPerInch / kLinesPerInch;
// The characters stand this far above the line's foot; underlines this far below their foot.
constexpr double kBaselineAboveFoot = 3;
constexpr double kUnderlineBelowBaseline = 1.5;
constexpr double kUnderlineThickness = 0.6;
constexpr double kFontHeight = 10.5;
constexpr const char* kFontFamily = "DejaVu Sans Mono";

double Points(int units) {
  return units * kPointsPerInch / kPrintUnitsPerInch;
}

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

struct PdfPages::Cairo {
  explicit Cairo(const CairoLibrary& library) : lib(library) {}
  const CairoLibrary& lib;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  double advance = 0.6;  // the font's advance for a font size of 1
  std::string bytes;
};

PdfPages::PdfPages(const CairoLibrary& cairo) : cairo_(std::make_unique<Cairo>(cairo)) {
  const CairoLibrary& lib = cairo_->lib;
  cairo_->surface =
      lib.cairo_pdf_surface_create_for_stream(&Append, &cairo_->bytes, kSheetWidth, kSheetHeight);
  cairo_->cr = lib.cairo_create(cairo_->surface);
  lib.cairo_select_font_face(cairo_->cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL,
                             CAIRO_FONT_WEIGHT_NORMAL);
  lib.cairo_set_font_size(cairo_->cr, 1);
  cairo_text_extents_t extents;
  lib.cairo_text_extents(cairo_->cr, "M", &extents);
  if (extents.x_advance > 0) cairo_->advance = extents.x_advance;
}

PdfPages::~PdfPages() {
  const CairoLibrary& lib = cairo_->lib;
  if (cairo_->cr != nullptr) lib.cairo_destroy(cairo_->cr);
  if (cairo_->surface != nullptr) lib.cairo_surface_destroy(cairo_->surface);
  // Cairo and fontconfig keep their font caches for the process; a document at a time is all
  // the tool makes, so they go with it (and the leak checker of the tests sees nothing left).
  lib.cairo_debug_reset_static_data();
  if (lib.fontconfig_fini != nullptr) lib.fontconfig_fini();
}

bool PdfPages::ok() const {
  const CairoLibrary& lib = cairo_->lib;
  return lib.cairo_surface_status(cairo_->surface) == CAIRO_STATUS_SUCCESS &&
         lib.cairo_status(cairo_->cr) == CAIRO_STATUS_SUCCESS;
}

std::string PdfPages::error() const {
  const CairoLibrary& lib = cairo_->lib;
  cairo_status_t status = lib.cairo_surface_status(cairo_->surface);
  if (status == CAIRO_STATUS_SUCCESS) status = lib.cairo_status(cairo_->cr);
  return lib.cairo_status_to_string(status);
}

void PdfPages::AddPage(const PrintedPage& page) {
  const CairoLibrary& lib = cairo_->lib;
  cairo_t* cr = cairo_->cr;
  const double width = std::max(kSheetWidth, Points(page.width()) + 2 * kMargin);
  lib.cairo_pdf_surface_set_size(cairo_->surface, width, kSheetHeight);
  lib.cairo_set_source_rgb(cr, 0, 0, 0);
  for (size_t n = 0; n < page.lines.size(); ++n) {
    const double baseline = (static_cast<double>(n) + 1) * kLineHeight - kBaselineAboveFoot;
    const std::vector<StruckCharacter>& line = page.lines[n].characters;
    // Runs of characters side by side in one width are set as one text, so that the PDF's text
    // reads as the line does.
    for (size_t i = 0; i < line.size();) {
      size_t end = i + 1;
      while (end < line.size() && line[end].width == line[i].width &&
             line[end].x == line[end - 1].x + line[end - 1].width) {
        ++end;
      }
      std::string text;
      for (size_t k = i; k < end; ++k) text += Cp437ToUtf8(line[k].code);
      cairo_matrix_t font;
      lib.cairo_matrix_init_scale(&font, Points(line[i].width) / cairo_->advance, kFontHeight);
      lib.cairo_set_font_matrix(cr, &font);
      lib.cairo_move_to(cr, kMargin + Points(line[i].x), baseline);
      lib.cairo_show_text(cr, text.c_str());
      for (size_t k = i; k < end; ++k) {
        if (!line[k].underline) continue;
        lib.cairo_rectangle(cr, kMargin + Points(line[k].x), baseline + kUnderlineBelowBaseline,
                            Points(line[k].width), kUnderlineThickness);
        lib.cairo_fill(cr);
      }
      i = end;
    }
  }
  lib.cairo_show_page(cr);
}

bool PdfPages::Finish() {
  const CairoLibrary& lib = cairo_->lib;
  lib.cairo_surface_finish(cairo_->surface);
  return lib.cairo_surface_status(cairo_->surface) == CAIRO_STATUS_SUCCESS;
}

const std::string& PdfPages::bytes() const {
  return cairo_->bytes;
}

}  // namespace thb
