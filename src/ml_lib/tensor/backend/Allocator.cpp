/*
 * Hands out addresses from a sorted list of free blocks over one buffer. Placing a tensor takes
 * the front of the best fitting block, and freeing it puts the block back and merges it with its
 * neighbours. Sizes are not recorded: freeing computes the size again from the tensor, so that
 * must not have changed since it was placed. Measuring runs through the same code over a made-up
 * address range, and the high-water marks then tell the size needed.
 */
#include "ml_lib/tensor/backend/Allocator.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace
{
using FreeBlock = tl_allocator::free_block;

struct MeasureBuffer final : tl_backend_buffer
{
    // Not zero, so that even the tensor at offset 0 gets a data pointer that differs from NULL.
    // The size is reduced by the same amount to keep the end of the range from overflowing.
    static constexpr std::uintptr_t address = 0x1000;

    MeasureBuffer() : tl_backend_buffer (nullptr, std::numeric_limits<std::size_t>::max() - address) {}
    void* get_base() override { return reinterpret_cast<void*> (address); }
};

std::size_t paddingOf (std::size_t value, std::size_t alignment)
{
    // The outer remainder turns a full alignment into 0: for 256, a value of 300 gives 212 and 512
    // gives 0.
    return (alignment - value % alignment) % alignment;
}

std::size_t blockSizeOf (const tl_allocator* alloc, const tl_tensor* tensor)
{
    const auto size = tl_backend_buffer_get_alloc_size (alloc->buffer, tensor);
    // Whole multiples of the alignment keep the start of the following block aligned too.
    return size + paddingOf (size, alloc->alignment);
}

/** The smallest hole that fits, the later one among equals. The last block is the open end, and the last resort. */
std::vector<FreeBlock>::iterator findBestFit (std::vector<FreeBlock>& blocks, std::size_t size)
{
    auto best = blocks.end();

    for (auto block = blocks.begin(); block != blocks.end(); ++block)
    {
        const bool isOpenEnd = block + 1 == blocks.end();

        // For 256 bytes and holes of 512, 256 and 256, the choice moves to the last hole. The open
        // end is taken only if no hole before it fits.
        if (block->size >= size && (best == blocks.end() || (! isOpenEnd && block->size <= best->size)))
            best = block;
    }

    return best;
}

std::unique_ptr<tl_allocator> newAllocator (tl_backend_buffer* buffer, std::size_t alignment)
{
    auto alloc = std::make_unique<tl_allocator>();
    alloc->buffer = buffer;
    alloc->data = reinterpret_cast<std::uintptr_t> (tl_backend_buffer_get_base (buffer));
    alloc->alignment = alignment;
    tl_allocator_reset (alloc.get());
    return alloc;
}
} // namespace

std::unique_ptr<tl_allocator> tl_allocator_new_measure (std::size_t alignment)
{
    auto buffer = std::make_unique<MeasureBuffer>();
    auto alloc = newAllocator (buffer.get(), alignment);
    // Moving the owner does not move the buffer, so the plain pointer set by newAllocator stays
    // valid.
    alloc->owned_buffer = std::move (buffer);
    alloc->measure = true;
    return alloc;
}

std::unique_ptr<tl_allocator> tl_allocator_new_from_buffer (tl_backend_buffer* buffer)
{
    return newAllocator (buffer, tl_backend_buffer_get_alignment (buffer));
}

void tl_allocator_reset (tl_allocator* alloc)
{
    // Tensors placed earlier are not touched and keep their data pointers, although their blocks
    // count as free from here on.
    const auto padding = paddingOf (alloc->data, alloc->alignment);
    alloc->free_blocks = { { alloc->data + padding, alloc->buffer->size - padding } };
}

bool tl_allocator_is_measure (const tl_allocator* alloc)
{
    return alloc->measure;
}

std::size_t tl_allocator_max_size (const tl_allocator* alloc)
{
    return alloc->max_size;
}

std::size_t tl_allocator_max_alloc_size (const tl_allocator* alloc)
{
    return alloc->max_alloc_size;
}

void tl_allocator_alloc (tl_allocator* alloc, tl_tensor* tensor)
{
    TL_ASSERT (! tl_is_view (tensor));
    TL_ASSERT (tensor->data == NULL);

    auto& blocks = alloc->free_blocks;
    const auto size = blockSizeOf (alloc, tensor);
    const auto block = findBestFit (blocks, size);

    if (block == blocks.end())
    {
        // The list is never empty here, since the open end stays in it even at size 0.
        std::fprintf (stderr, "%s: not enough space in the buffer (needed %zu, largest block available %zu)\n",
                      __func__, size, std::ranges::max (blocks, {}, &FreeBlock::size).size);
        TL_ASSERT (! "not enough space in the buffer");
    }

    const auto addr = block->addr;
    // Taking from the front leaves the remainder between the same neighbours, so the list stays
    // sorted.
    block->addr += size;
    block->size -= size;

    // An exhausted open end stays in the list. Otherwise a hole would take its role, and a buffer of exactly the
    // measured size would be filled in another way than it was measured.
    if (block->size == 0 && block + 1 != blocks.end())
        blocks.erase (block);

    TL_ASSERT_AS ((addr - alloc->data) % alloc->alignment == 0,
                  "((((char *)addr) - ((char*)(alloc->data)))%(alloc->alignment))==0");
    tensor->data = reinterpret_cast<void*> (addr);
    tensor->buffer = alloc->buffer;
    tl_backend_buffer_init_tensor (alloc->buffer, tensor);

    alloc->max_size = std::max<std::size_t> (alloc->max_size, addr - alloc->data + size);
    alloc->max_alloc_size = std::max (alloc->max_alloc_size, size);
}

// Leaves the tensor's data and buffer set. The data must be NULL again before the tensor can be
// placed anew.
void tl_allocator_free_tensor (tl_allocator* alloc, tl_tensor* tensor)
{
    if (tensor->buffer != alloc->buffer)
        return;

    FreeBlock freed { reinterpret_cast<std::uintptr_t> (tensor->data), blockSizeOf (alloc, tensor) };
    tl_backend_buffer_free_tensor (alloc->buffer, tensor);

    auto& blocks = alloc->free_blocks;
    auto next = std::ranges::lower_bound (blocks, freed.addr, {}, &FreeBlock::addr);

    // This also revives an exhausted open end: a block freed right before it takes over its place
    // as the last one.
    if (next != blocks.end() && freed.addr + freed.size == next->addr)
    {
        freed.size += next->size;
        // erase returns the position after the removed block, so next[-1] is still the neighbour
        // below.
        next = blocks.erase (next);
    }

    if (next != blocks.begin() && next[-1].addr + next[-1].size == freed.addr)
    {
        next[-1].size += freed.size;
        return;
    }

    // Only a block that touches no other needs a new entry, so merging works even with a full
    // list.
    TL_ASSERT_AS (blocks.size() < MAX_FREE_BLOCKS, "alloc->n_free_blocks < MAX_FREE_BLOCKS && \"out of free blocks\"");
    blocks.insert (next, freed);
}
