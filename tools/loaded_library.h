// The steps of loading a library by name only when a command needs it (cairo for a PDF, libical
// for a calendar), so that a machine without it still runs every other command: the loader's
// last failure as text, and a function of the library found by name. Never keeps a handle; the
// library's own wrapper owns it.
#pragma once

#include <dlfcn.h>

#include <string>

namespace thb {

// The text of the dynamic loader's last failure.
inline std::string LoaderError() {
  const char* text = ::dlerror();
  return text != nullptr ? text : "unknown error";
}

// The function of that name in the library, as the type of the pointer it is put in.
template <typename Function>
bool FindLibraryFunction(void* handle, const char* name, Function* function) {
  ::dlerror();
  void* symbol = ::dlsym(handle, name);
  if (symbol == nullptr) return false;
  *function = reinterpret_cast<Function>(symbol);
  return true;
}

}  // namespace thb
