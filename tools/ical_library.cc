#include "tools/ical_library.h"

#include <dlfcn.h>

#include "tools/loaded_library.h"

namespace thb {
namespace {

constexpr const char* kIcalPackage = "Debian package libical3";

}  // namespace

std::unique_ptr<IcalLibrary> IcalLibrary::Load(const std::string& name, std::string* error) {
  // As cairo is loaded (cairo_library.cc): its symbols its own, and kept for the process.
  void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (handle == nullptr) {
    *error = std::string("a calendar file needs the libical library (") + kIcalPackage +
             "): " + LoaderError();
    return nullptr;
  }
  std::unique_ptr<IcalLibrary> library(new IcalLibrary);
  library->handle_ = handle;
#define THB_ICAL_FIND(function)                                                                \
  if (!FindLibraryFunction(handle, #function, &library->function)) {                           \
    *error = std::string("a calendar file needs a libical library that has " #function " (") + \
             kIcalPackage + "): " + LoaderError();                                             \
    return nullptr;                                                                            \
  }
  THB_ICAL_FUNCTIONS(THB_ICAL_FIND)
#undef THB_ICAL_FIND
  return library;
}

IcalLibrary::~IcalLibrary() {
  if (handle_ != nullptr) ::dlclose(handle_);
}

}  // namespace thb
