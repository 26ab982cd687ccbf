// cairo, loaded only when a PDF is asked for: the library and the functions of it the PDF writer
// draws with. Linking it would load cairo and its two dozen libraries (fontconfig, freetype,
// pixman, X11's, ...) at every start of thbtool, for every command, and that start-up costs more
// than checking a small table file; loaded by name at the moment it is needed, it costs only
// render-print --pdf, and a system without cairo still runs everything else.
#pragma once

#include <cairo-pdf.h>
#include <cairo.h>

#include <memory>
#include <string>

namespace thb {

// The cairo functions the PDF writer uses, each once: a member of CairoLibrary of the
// function's own name and type, and the symbol looked up for it.
#define THB_CAIRO_FUNCTIONS(X)           \
  X(cairo_create)                        \
  X(cairo_debug_reset_static_data)       \
  X(cairo_destroy)                       \
  X(cairo_fill)                          \
  X(cairo_matrix_init_scale)             \
  X(cairo_move_to)                       \
  X(cairo_pdf_surface_create_for_stream) \
  X(cairo_pdf_surface_set_size)          \
  X(cairo_rectangle)                     \
  X(cairo_select_font_face)              \
  X(cairo_set_font_matrix)               \
  X(cairo_set_font_size)                 \
  X(cairo_set_source_rgb)                \
  X(cairo_show_page)                     \
  X(cairo_show_text)                     \
  X(cairo_status)                        \
  X(cairo_status_to_string)              \
  X(cairo_surface_destroy)               \
  X(cairo_surface_finish)                \
  X(cairo_surface_status)                \
  X(cairo_text_extents)

class CairoLibrary {
 public:
  // Loads the library of that name ("libcairo.so.2" on a running system) and finds each function
  // in it; null when the library or one of its functions is not there, *error then saying which
  // and how to get it.
  static std::unique_ptr<CairoLibrary> Load(const std::string& name, std::string* error);
  ~CairoLibrary();
  CairoLibrary(const CairoLibrary&) = delete;
  CairoLibrary& operator=(const CairoLibrary&) = delete;

#define THB_CAIRO_MEMBER(function) decltype(&::function) function = nullptr;
  THB_CAIRO_FUNCTIONS(THB_CAIRO_MEMBER)
#undef THB_CAIRO_MEMBER

  // fontconfig's FcFini, where cairo finds its fonts through fontconfig (as Debian's does):
  // it lets go of fontconfig's caches, which otherwise stay for the process. Null elsewhere.
  void (*fontconfig_fini)() = nullptr;

 private:
  CairoLibrary() = default;
  void* handle_ = nullptr;
};

}  // namespace thb
