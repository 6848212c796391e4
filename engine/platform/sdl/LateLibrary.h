#pragma once
// A shared library opened at its first use and kept open for the rest of the
// process, so that a run which never needs it maps none of it.
#include <dlfcn.h>

#include <string>

namespace engine::platform {

// The library, or null with the loader's reason in `error`.
inline void* openLibrary(const char* soname, std::string& error) {
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* why = dlerror();
        error = why != nullptr ? why : "unknown error";
    }
    return library;
}

// Points `function` at the library's `name`; false when it has none.
template <typename Function>
bool lookUp(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

}  // namespace engine::platform
