/*
 * Opens libraries with dlopen and looks up names; a failed open makes lookups give null.
 */
#include <dlfcn.h>

#include "net/shared_library.h"

namespace hd {

SharedLibrary::SharedLibrary(const char* fileName)
    : handle_(dlopen(fileName, RTLD_NOW | RTLD_LOCAL)) {}

void* SharedLibrary::Address(const char* name) const {
    return handle_ ? dlsym(handle_, name) : nullptr;
}

}  // namespace hd
