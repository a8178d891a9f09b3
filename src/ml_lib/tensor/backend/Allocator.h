#pragma once

#include "ml_lib/tensor/backend/Backend.h"

#include <vector>

constexpr std::size_t MAX_FREE_BLOCKS = 256;

/** Places tensors in one buffer, by best fit from a free list. The tensors keep their places when it is gone.

    A measuring allocator does the same over addresses that must never be followed, to find how large a real buffer
    has to be: the same sizes in the same order get the same offsets.
*/
struct tl_allocator
{
    struct free_block
    {
        std::uintptr_t addr;
        std::size_t size;
    };

    tl_backend_buffer* buffer = nullptr;
    std::unique_ptr<tl_backend_buffer> owned_buffer;
    std::uintptr_t data = 0;
    std::size_t alignment = 1;
    std::vector<free_block> free_blocks; ///< by address; no two touch
    std::size_t max_size = 0;
    std::size_t max_alloc_size = 0;
    bool measure = false;
};

std::unique_ptr<tl_allocator> tl_allocator_new_measure (std::size_t alignment);
std::unique_ptr<tl_allocator> tl_allocator_new_from_buffer (tl_backend_buffer* buffer);

/** Makes the whole buffer free again, and keeps the high-water marks. */
void tl_allocator_reset (tl_allocator* alloc);

bool tl_allocator_is_measure (const tl_allocator* alloc);

/** The highest end of any placement, and the largest single one. */
std::size_t tl_allocator_max_size (const tl_allocator* alloc);
std::size_t tl_allocator_max_alloc_size (const tl_allocator* alloc);

void tl_allocator_alloc (tl_allocator* alloc, tl_tensor* tensor);

/** Gives a tensor's block back. Ignores a tensor of another buffer. */
void tl_allocator_free_tensor (tl_allocator* alloc, tl_tensor* tensor);

/** Places every tensor of the graphs that has no data, and reuses a block once its last consumer is placed. The
    state of Adam steps comes first, starts from zero and is never reused. Returns tl_allocator_max_size. */
std::size_t tl_allocator_alloc_graph_n (tl_allocator* alloc, tl_graph* const* graphs, int n_graphs);
