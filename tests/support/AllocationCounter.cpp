/*
 * Counts heap calls in a number that each thread keeps for itself, so other threads do not disturb
 * a reading and no lock is needed. The number is never reset: what a piece of code did is the
 * difference between two readings on the same thread. With sanitizers the calls arrive through
 * hooks, on Windows through replaced C++ operators and rewritten import tables, and elsewhere
 * through the program's own malloc family. A library has to be loaded before countHeapOperationsOf
 * is asked about it.
 */
#include "support/AllocationCounter.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

#ifdef _WIN32
#include "platform/WindowsHeaders.h"

#include <cstring>
#else
#include <dlfcn.h>
#endif

namespace
{
#ifdef _WIN32
thread_local long operationCount = 0;
#else
// This model reaches the number at a fixed offset from the thread's own pointer. Other models may
// call into the loader, which can allocate on first use and so come back into malloc.
__attribute__ ((tls_model ("initial-exec"))) thread_local long operationCount = 0;
#endif
} // namespace

long support::getHeapOperationCount()
{
    return operationCount;
}

#pragma GCC visibility push(default)

extern "C"
{
#ifdef KORVEX_SANITIZED
    // The sanitizers own the heap, and report to hooks. The hooks also run as a thread ends, after the thread
    // sanitizer has forgotten its memory; were their writes watched, that memory would seem to race with whatever
    // next uses it. Each thread counts for itself alone, so nothing here can race.
    int __sanitizer_install_malloc_and_free_hooks (void (*) (const volatile void*, size_t),
                                                   void (*) (const volatile void*));

    __attribute__ ((no_sanitize ("thread"))) static void countAllocation (const volatile void*, size_t)
    {
        ++operationCount;
    }

    __attribute__ ((no_sanitize ("thread"))) static void countRelease (const volatile void*)
    {
        ++operationCount;
    }

    // Installed while static objects are set up, so heap calls made before that are not counted.
    [[maybe_unused]] static const int hooks = __sanitizer_install_malloc_and_free_hooks (countAllocation, countRelease);
#elif defined(_WIN32)
}

// The C library's heap cannot be wrapped in a program linked statically for Windows: what C++ allocates is counted.
void* operator new (std::size_t size)
{
    ++operationCount;

    // malloc may give null for a size of 0, which would look like a failure, so at least one byte
    // is asked for.
    if (void* block = std::malloc (size > 0 ? size : 1))
        return block;

    throw std::bad_alloc();
}

void* operator new[] (std::size_t size)
{
    // The array and sized forms go through the plain ones, which count, so that a call counts
    // once.
    return operator new (size);
}

void operator delete (void* block) noexcept
{
    // Deleting null does no work on the heap and adds 0.
    operationCount += block != nullptr;
    std::free (block);
}

void operator delete[] (void* block) noexcept
{
    operator delete (block);
}

void operator delete (void* block, std::size_t) noexcept
{
    operator delete (block);
}

void operator delete[] (void* block, std::size_t) noexcept
{
    operator delete (block);
}

extern "C"
{
#else
    // The C library's own functions under their second names. Calling malloc from the malloc below
    // would recurse without end.
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
    void __libc_free (void*);

    // With default visibility, the dynamic linker can bind the calls of loaded libraries to these
    // functions too.
    void* malloc (size_t size)
    {
        ++operationCount;
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size)
    {
        ++operationCount;
        return __libc_calloc (count, size);
    }

    void* realloc (void* block, size_t size)
    {
        // Counts once, even where the block is moved.
        ++operationCount;
        return __libc_realloc (block, size);
    }

    void* aligned_alloc (size_t alignment, size_t size)
    {
        ++operationCount;
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** block, size_t alignment, size_t size)
    {
        *block = aligned_alloc (alignment, size);
        // This function reports failure by its result. The call above has already counted.
        return *block != nullptr ? 0 : ENOMEM;
    }

    void free (void* block)
    {
        operationCount += block != nullptr;
        __libc_free (block);
    }
#endif
}

#pragma GCC visibility pop

#ifdef _WIN32
namespace
{
// Null until a library is diverted. The counting functions are reached through rewritten entries,
// and replaceImport fills the pointer before it rewrites the entry.
void* (*cMalloc) (size_t) = nullptr;
void* (*cCalloc) (size_t, size_t) = nullptr;
void* (*cRealloc) (void*, size_t) = nullptr;
void (*cFree) (void*) = nullptr;
void* (*cAlignedMalloc) (size_t, size_t) = nullptr;
void* (*cAlignedRealloc) (void*, size_t, size_t) = nullptr;
void (*cAlignedFree) (void*) = nullptr;
LPVOID (WINAPI* heapAlloc) (HANDLE, DWORD, SIZE_T) = nullptr;
LPVOID (WINAPI* heapReAlloc) (HANDLE, DWORD, LPVOID, SIZE_T) = nullptr;
BOOL (WINAPI* heapFree) (HANDLE, DWORD, LPVOID) = nullptr;

void* countedMalloc (size_t size)
{
    ++operationCount;
    return cMalloc (size);
}

void* countedCalloc (size_t count, size_t size)
{
    ++operationCount;
    return cCalloc (count, size);
}

void* countedRealloc (void* block, size_t size)
{
    ++operationCount;
    return cRealloc (block, size);
}

void countedFree (void* block)
{
    operationCount += block != nullptr;
    cFree (block);
}

// Windows takes the size first and the alignment second, the other way round from aligned_alloc.
void* countedAlignedMalloc (size_t size, size_t alignment)
{
    ++operationCount;
    return cAlignedMalloc (size, alignment);
}

void* countedAlignedRealloc (void* block, size_t size, size_t alignment)
{
    ++operationCount;
    return cAlignedRealloc (block, size, alignment);
}

void countedAlignedFree (void* block)
{
    operationCount += block != nullptr;
    cAlignedFree (block);
}

// A library with the C runtime linked into it imports no malloc, but its heap calls still pass
// through these three. Where malloc is imported, the runtime's inner HeapAlloc goes through the
// runtime's own table, so a call counts once.
LPVOID WINAPI countedHeapAlloc (HANDLE heap, DWORD flags, SIZE_T size)
{
    ++operationCount;
    return heapAlloc (heap, flags, size);
}

LPVOID WINAPI countedHeapReAlloc (HANDLE heap, DWORD flags, LPVOID block, SIZE_T size)
{
    ++operationCount;
    return heapReAlloc (heap, flags, block, size);
}

BOOL WINAPI countedHeapFree (HANDLE heap, DWORD flags, LPVOID block)
{
    operationCount += block != nullptr;
    return heapFree (heap, flags, block);
}

/** An imported function, the pointer that keeps what it was, and what a library calls in its place. */
struct Diversion
{
    const char* name;
    void* original;
    void* counted;
};

// Both pointers share the type Function, so a counting function with another signature does not
// compile.
template <typename Function>
Diversion divert (const char* name, Function*& original, Function* counted)
{
    return { name, &original, reinterpret_cast<void*> (counted) };
}

/** Points an entry of a library's import table at the counting function, once. The first library diverted gives the
    function that the counter calls on: every library takes these from the same system libraries. */
void replaceImport (ULONG_PTR& entry, const Diversion& diversion)
{
    auto& original = *static_cast<void**> (diversion.original);
    const auto imported = reinterpret_cast<void*> (entry);

    // An entry that is already diverted must not be kept as the original, or the counting function
    // would call itself. One that leads to a different function than the one kept is left alone,
    // since its calls would be passed on to the wrong place.
    if (imported == diversion.counted || (original != nullptr && original != imported))
        return;

    original = imported;
    DWORD protection = 0;

    // Import tables may lie in read-only memory. If the protection cannot be changed, the entry
    // stays as it was and its calls go uncounted.
    if (VirtualProtect (&entry, sizeof (entry), PAGE_READWRITE, &protection))
    {
        entry = reinterpret_cast<ULONG_PTR> (diversion.counted);
        VirtualProtect (&entry, sizeof (entry), protection, &protection);
    }
}
} // namespace

bool support::countHeapOperationsOf (const platform::Path& library)
{
    // Finds a module that is already loaded, without loading it or holding on to it. The handle is
    // also the address where the module starts, to which the offsets in its headers are added.
    auto* const module = reinterpret_cast<std::byte*> (GetModuleHandleW (library.filename().c_str()));

    if (module == nullptr)
        return false;

    const Diversion diversions[] {
        divert ("malloc", cMalloc, countedMalloc),
        divert ("calloc", cCalloc, countedCalloc),
        divert ("realloc", cRealloc, countedRealloc),
        divert ("free", cFree, countedFree),
        divert ("_aligned_malloc", cAlignedMalloc, countedAlignedMalloc),
        divert ("_aligned_realloc", cAlignedRealloc, countedAlignedRealloc),
        divert ("_aligned_free", cAlignedFree, countedAlignedFree),
        divert ("HeapAlloc", heapAlloc, countedHeapAlloc),
        divert ("HeapReAlloc", heapReAlloc, countedHeapReAlloc),
        divert ("HeapFree", heapFree, countedHeapFree),
    };

    const auto at = [module] (DWORD offset) { return module + offset; };
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*> (
        at ((DWORD) reinterpret_cast<const IMAGE_DOS_HEADER*> (module)->e_lfanew));
    const auto& imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];

    // An address of 0 means that there is no import table, and a descriptor without a name ends
    // the list.
    for (auto* from = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*> (at (imports.VirtualAddress));
         imports.VirtualAddress != 0 && from->Name != 0; ++from)
    {
        // The loader has overwritten the other table with addresses, so without this one the names
        // are gone.
        if (from->OriginalFirstThunk == 0)
            continue;

        auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*> (at (from->OriginalFirstThunk));
        auto* entries = reinterpret_cast<IMAGE_THUNK_DATA*> (at (from->FirstThunk));

        // Both tables have the same order, so they advance together: one names the function, the
        // other holds the address to replace.
        for (; names->u1.AddressOfData != 0; ++names, ++entries)
        {
            // An import by number has no name to compare.
            if (IMAGE_SNAP_BY_ORDINAL (names->u1.Ordinal))
                continue;

            const auto* name =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*> (at ((DWORD) names->u1.AddressOfData))->Name;

            for (const auto& diversion : diversions)
                if (std::strcmp (reinterpret_cast<const char*> (name), diversion.name) == 0)
                    replaceImport (entries->u1.Function, diversion);
        }
    }

    return true;
}
#else
bool support::countHeapOperationsOf (const platform::Path& library)
{
    // RTLD_NOLOAD gives a handle only if the library is already loaded. Nothing needs diverting
    // here, as the hooks or the functions above do the counting.
    auto* const handle = dlopen (library.c_str(), RTLD_LAZY | RTLD_NOLOAD);

    // A successful dlopen adds a reference, which has to be given back or the library could not be
    // unloaded later.
    if (handle != nullptr)
        dlclose (handle);

    return handle != nullptr;
}
#endif
