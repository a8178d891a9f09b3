/*
 * Loads a library when the object is made and unloads it when the object goes, so function
 * pointers taken from it must not be used after that. A failed load leaves a null handle, with
 * which every symbol lookup gives null.
 */
#include "platform/SharedLibrary.h"

#ifdef _WIN32
#include "platform/WindowsHeaders.h"
#else
#include <dlfcn.h>
#endif

namespace platform
{
#ifdef _WIN32
// Windows accepts the flag for the library's own folder only with an absolute path, so a bare name
// goes without it.
SharedLibrary::SharedLibrary (const Path& file)
    : handle (
        LoadLibraryExW (file.c_str(), nullptr,
                        LOAD_LIBRARY_SEARCH_DEFAULT_DIRS | (file.is_absolute() ? LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR : 0)))
{
}

SharedLibrary::~SharedLibrary()
{
    if (handle != nullptr)
        FreeLibrary (static_cast<HMODULE> (handle));
}

void* SharedLibrary::findSymbol (const char* name) const
{
    return handle != nullptr ? reinterpret_cast<void*> (GetProcAddress (static_cast<HMODULE> (handle), name)) : nullptr;
}

std::string SharedLibrary::getFileName (std::string_view name, std::string_view)
{
    return std::string (name) + ".dll";
}
#else
#ifdef KORVEX_SANITIZED
constexpr int preferOwnSymbols = 0; // The sanitizers refuse the flag.
#else
constexpr int preferOwnSymbols = RTLD_DEEPBIND;
#endif

// RTLD_NOW resolves every function at once, so a missing one fails the load here and not a later
// call.
SharedLibrary::SharedLibrary (const Path& file)
    : handle (dlopen (file.c_str(), RTLD_NOW | RTLD_LOCAL | preferOwnSymbols))
{
}

SharedLibrary::~SharedLibrary()
{
    if (handle != nullptr)
        dlclose (handle);
}

void* SharedLibrary::findSymbol (const char* name) const
{
    return handle != nullptr ? dlsym (handle, name) : nullptr;
}

std::string SharedLibrary::getFileName (std::string_view name, std::string_view version)
{
    // "png" with version "16" gives "libpng.so.16", and without a version "libpng.so".
    return "lib" + std::string (name) + (version.empty() ? ".so" : ".so.") + std::string (version);
}
#endif
} // namespace platform
