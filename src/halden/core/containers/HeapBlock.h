#pragma once

#include "halden/core/containers/Policies.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

namespace Halden
{

/** One raw block of plain values, aligned to 16 bytes and always exactly the size asked for. */
template <typename T, typename Allocator = StandardAllocator>
class HeapBlock : private Uncopyable
{
public:
    HeapBlock() = default;
    explicit HeapBlock (std::int64_t size) { setSize (size); }
    ~HeapBlock() { Allocator::release (elements); }

    /** Keeps the leading elements and zeroes the added ones. A size of 0 frees the block. */
    void setSize (std::int64_t newSize)
    {
        newSize = std::max<std::int64_t> (newSize, 0);

        if (newSize == allocated)
            return;

        elements = static_cast<T*> (Allocator::reallocate (elements, static_cast<std::size_t> (newSize) * sizeof (T)));

        if (newSize > allocated)
            std::fill (elements + allocated, elements + newSize, T {});

        allocated = newSize;
    }

    void copyFrom (const T* source, std::int64_t count)
    {
        setSize (count);
        std::copy_n (source, allocated, elements);
    }

    std::int64_t size() const { return allocated; }

    T* data() { return elements; }
    const T* data() const { return elements; }

    T& operator[] (std::int64_t index) { return elements[index]; }
    const T& operator[] (std::int64_t index) const { return elements[index]; }

private:
    static_assert (std::is_trivially_copyable_v<T>);

    T* elements = nullptr;
    std::int64_t allocated = 0;
};

} // namespace Halden
