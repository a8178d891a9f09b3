#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

namespace Halden
{

class Uncopyable
{
public:
    Uncopyable (const Uncopyable&) = delete;
    Uncopyable& operator= (const Uncopyable&) = delete;

protected:
    Uncopyable() = default;
    ~Uncopyable() = default;
};

/** The policy of raw blocks. */
struct StandardAllocator
{
    /** Keeps the block's leading bytes. A size of 0 releases it and gives null. */
    static void* reallocate (void* block, std::size_t numBytes)
    {
        if (numBytes == 0)
        {
            release (block);
            return nullptr;
        }

        if (auto* resized = std::realloc (block, numBytes))
            return resized;

        throw std::bad_alloc();
    }

    static void release (void* block) { std::free (block); }
};

/** The policy of owned elements. */
struct ObjectAllocator
{
    template <typename Object>
    static void release (Object* object)
    {
        delete object;
    }
};

} // namespace Halden
