#include "tools/report_pdf.h"

#include "tools/cairo_library.h"

namespace thb {
namespace {

constexpr const char* kFontFamily = "DejaVu Sans Mono";
constexpr double kBaselineAboveFoot = 2.5;
constexpr double kRuleThickness = 0.6;

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

bool Bold(ReportLine::Kind kind) {
  return kind == ReportLine::Kind::kTitle || kind == ReportLine::Kind::kHeader ||
         kind == ReportLine::Kind::kTotal;
}

}  // namespace

std::string ReportPdf(const CairoLibrary& lib, const ReportPages& pages, std::string* error) {
  const PageGeometry& g = pages.geometry;
  std::string bytes;
  cairo_surface_t* surface =
      lib.cairo_pdf_surface_create_for_stream(&Append, &bytes, g.width_points(), g.height_points());
  cairo_t* cr = lib.cairo_create(surface);
  const double advance = kReportFontPoints * kReportAdvance;
  // The font's own advance for a size of 1, so that every character is exactly `advance` wide
  // and the columns stand where the layout put them.
  lib.cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  lib.cairo_set_font_size(cr, 1);
  cairo_text_extents_t extents;
  lib.cairo_text_extents(cr, "M", &extents);
  const double unit = extents.x_advance > 0 ? extents.x_advance : kReportAdvance;
  cairo_matrix_t font;
  lib.cairo_matrix_init_scale(&font, advance / unit, kReportFontPoints);
  for (const std::vector<ReportLine>& page : pages.pages) {
    lib.cairo_set_source_rgb(cr, 0, 0, 0);
    // The footer stands at the sheet's last line, wherever the rows end.
    const size_t footer_line = g.lines - 1;
    for (size_t n = 0; n < page.size(); ++n) {
      const ReportLine& line = page[n];
      const size_t at = line.kind == ReportLine::Kind::kFooter ? footer_line : n;
      const double foot = kReportMarginPoints + (static_cast<double>(at) + 1) * kReportLinePoints;
      if (line.kind == ReportLine::Kind::kRule) {
        for (size_t x = 0; x < line.text.size();) {
          if (line.text[x] == ' ') {
            ++x;
            continue;
          }
          size_t end = x;
          while (end < line.text.size() && line.text[end] != ' ') ++end;
          const double y = foot - kReportLinePoints / 2;
          const double thickness = line.text[x] == '=' ? 2 * kRuleThickness : kRuleThickness;
          lib.cairo_rectangle(cr, kReportMarginPoints + static_cast<double>(x) * advance, y,
                              static_cast<double>(end - x) * advance, thickness);
          lib.cairo_fill(cr);
          x = end;
        }
        continue;
      }
      if (line.text.empty()) continue;
      lib.cairo_select_font_face(
          cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL,
          Bold(line.kind) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
      lib.cairo_set_font_matrix(cr, &font);
      lib.cairo_move_to(cr, kReportMarginPoints, foot - kBaselineAboveFoot);
      lib.cairo_show_text(cr, line.text.c_str());
    }
    lib.cairo_show_page(cr);
  }
  lib.cairo_surface_finish(surface);
  cairo_status_t status = lib.cairo_surface_status(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = lib.cairo_status(cr);
  if (status != CAIRO_STATUS_SUCCESS) {
    *error = lib.cairo_status_to_string(status);
    bytes.clear();
  }
  lib.cairo_destroy(cr);
  lib.cairo_surface_destroy(surface);
  lib.cairo_debug_reset_static_data();
  if (lib.fontconfig_fini != nullptr) lib.fontconfig_fini();
  return bytes;
}

}  // namespace thb
