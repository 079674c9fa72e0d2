/*
 * Loads a shared library and finds symbols in it by name; RTLD_NOW makes a library with an
 * unresolved symbol fail in open, and after a failed open find answers null.
 */
#include "desktop/GameLibrary.h"

#include <dlfcn.h>

bool GameLibrary::open(const std::string& path, std::string* error) {
    handle_ = dlopen(path.c_str(), RTLD_NOW);
    if (!handle_) {
        const char* reason = dlerror();
        if (error) *error = reason ? reason : "dlopen failed";
        return false;
    }
    return true;
}

void* GameLibrary::find(const char* symbol) const {
    return handle_ ? dlsym(handle_, symbol) : nullptr;
}
