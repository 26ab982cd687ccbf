#include "tools/cairo_library.h"

#include <dlfcn.h>

#include "tools/loaded_library.h"

namespace thb {
namespace {

constexpr const char* kCairoPackage = "Debian package libcairo2";

}  // namespace

std::unique_ptr<CairoLibrary> CairoLibrary::Load(const std::string& name, std::string* error) {
  // Its symbols stay its own (RTLD_LOCAL): nothing of it can stand in for a symbol of ours.
  // Once loaded it stays for the process (RTLD_NODELETE), closing the handle only lets go of
  // it: the libraries under it keep caches reached from their own statics, which unloading
  // would leave behind unreachable, and not all of them are made to be unloaded.
  void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (handle == nullptr) {
    *error =
        std::string("PDF output needs the cairo library (") + kCairoPackage + "): " + LoaderError();
    return nullptr;
  }
  std::unique_ptr<CairoLibrary> library(new CairoLibrary);
  library->handle_ = handle;
#define THB_CAIRO_FIND(function)                                                        \
  if (!FindLibraryFunction(handle, #function, &library->function)) {                    \
    *error = std::string("PDF output needs a cairo library that has " #function " (") + \
             kCairoPackage + "): " + LoaderError();                                     \
    return nullptr;                                                                     \
  }
  THB_CAIRO_FUNCTIONS(THB_CAIRO_FIND)
#undef THB_CAIRO_FIND
  // Looked up through cairo's handle, which searches the libraries cairo itself loaded.
  if (!FindLibraryFunction(handle, "FcFini", &library->fontconfig_fini))
    library->fontconfig_fini = nullptr;
  return library;
}

CairoLibrary::~CairoLibrary() {
  if (handle_ != nullptr) ::dlclose(handle_);
}

}  // namespace thb
