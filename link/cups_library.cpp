#include "link/cups_library.h"

#include <dlfcn.h>

#include <cstdlib>
#include <string>

namespace kelvad {

Result<CupsCalls> OpenCupsLibrary(const char* library) {
    // Its own symbols stay out of the global scope, so no library loaded
    // later binds to this copy by accident.
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        return Notice::Error("PO_GSTR_CUPS_UNAVAILABLE", why ? why : library);
    }
    CupsCalls calls;
    std::string missing;
#define KELVAD_CUPS_RESOLVE(name)                                                                                   \
    calls.name = reinterpret_cast<decltype(calls.name)>(dlsym(handle, #name));                                     \
    if (!calls.name) missing += (missing.empty() ? "" : ", ") + std::string(#name);
    KELVAD_CUPS_CALLS(KELVAD_CUPS_RESOLVE)
#undef KELVAD_CUPS_RESOLVE
    if (!missing.empty()) {
        dlclose(handle);
        return Notice::Error("PO_GSTR_CUPS_UNAVAILABLE", std::string(library) + " lacks " + missing);
    }
    return calls;
}

std::string CupsUnavailableLine(const Notice& unavailable) {
    return unavailable.Text() + " (" + unavailable.detail + ")";
}

const Result<CupsCalls>& Cups() {
    // The one piece of process-wide state of the links: initialised once,
    // thread-safely, on first need, and never changed after.
    static const Result<CupsCalls> loaded = [] {
        const char* named = std::getenv(kCupsLibraryVariable);
        return OpenCupsLibrary(named && *named ? named : kCupsLibraryName);
    }();
    return loaded;
}

}  // namespace kelvad
