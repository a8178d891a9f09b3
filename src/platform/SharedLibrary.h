#pragma once

#include "platform/Path.h"

namespace platform
{
/** A library loaded at run time. Its symbols stay private, and it prefers its own to the host's of the same name. */
class SharedLibrary
{
public:
    /** A bare file name is looked for where the system keeps its libraries. */
    explicit SharedLibrary (const Path& file);
    ~SharedLibrary();

    SharedLibrary (const SharedLibrary&) = delete;
    SharedLibrary& operator= (const SharedLibrary&) = delete;

    bool isLoaded() const { return handle != nullptr; }

    /** Points a function pointer at the symbol of that name. False, and null, if there is none. */
    template <typename Function>
    bool bind (Function*& function, const char* name) const
    {
        function = reinterpret_cast<Function*> (findSymbol (name));
        return function != nullptr;
    }

    /** "libname.so", followed by the version if there is one, or "name.dll". */
    static std::string getFileName (std::string_view name, std::string_view version = {});

private:
    void* findSymbol (const char* name) const;

    void* handle = nullptr;
};
} // namespace platform
