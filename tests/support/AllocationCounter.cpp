#include "support/AllocationCounter.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace
{
#ifdef _WIN32
thread_local long operationCount = 0;
#else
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

    [[maybe_unused]] static const int hooks = __sanitizer_install_malloc_and_free_hooks (countAllocation, countRelease);
#elif defined(_WIN32)
}

// The C library's heap cannot be wrapped in a program linked statically for Windows: what C++ allocates is counted.
void* operator new (std::size_t size)
{
    ++operationCount;

    if (void* block = std::malloc (size > 0 ? size : 1))
        return block;

    throw std::bad_alloc();
}

void* operator new[] (std::size_t size)
{
    return operator new (size);
}

void operator delete (void* block) noexcept
{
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
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
    void __libc_free (void*);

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
