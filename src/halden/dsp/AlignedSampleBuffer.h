#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace Halden
{
/** Allocates on cache-line boundaries, so that no vector load from the start of an array straddles two lines. */
template <typename T>
struct CacheLineAllocator
{
    using value_type = T;
    static constexpr std::size_t alignment = 64;

    CacheLineAllocator() = default;

    template <typename Other>
    CacheLineAllocator (const CacheLineAllocator<Other>&) noexcept
    {
    }

    T* allocate (std::size_t count)
    {
        return static_cast<T*> (::operator new (count * sizeof (T), std::align_val_t { alignment }));
    }

    void deallocate (T* data, std::size_t) noexcept { ::operator delete (data, std::align_val_t { alignment }); }

    bool operator== (const CacheLineAllocator&) const noexcept { return true; }
};

template <typename T>
using AlignedVector = std::vector<T, CacheLineAllocator<T>>;

using AlignedSampleBuffer = AlignedVector<float>;
} // namespace Halden
