/*
 * Gives the virtual members of buffers and back ends a plain-function form, and supplies the heap
 * buffer and the checked copies that host back ends can build on. Most functions only forward.
 * Those that start from a tensor find the back end through its buffer, so the tensor must have
 * been placed first.
 */
#include "ml_lib/tensor/backend/Backend.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace
{
// Allocates one alignment more than asked for, so that an aligned start with all usable bytes
// after it exists wherever the heap puts the block.
class HostBuffer final : public tl_backend_buffer
{
public:
    HostBuffer (tl_backend* owner, std::size_t usableBytes)
        : tl_backend_buffer (owner, usableBytes),
          block (std::make_unique_for_overwrite<std::byte[]> (usableBytes + TL_HOST_BUFFER_ALIGNMENT))
    {
        askForLargePages();
    }

    void* get_base() override
    {
        // std::align changes the pointer and the space it is given, so both are local copies and
        // each call returns the same address. The shift is at most 255 of the 256 spare bytes, so
        // the fit cannot fail.
        void* base = block.get();
        auto space = size + TL_HOST_BUFFER_ALIGNMENT;
        return std::align (TL_HOST_BUFFER_ALIGNMENT, size, base, space);
    }

private:
    // A training step sweeps hundreds of megabytes, and over small pages the processor keeps looking up where they
    // lie. Large pages change no contents, and the system may ignore the advice.
    void askForLargePages()
    {
#if defined(__linux__)
        constexpr std::uintptr_t smallPage = 4096, largePage = 2 << 20;

        // Besides sparing small buffers, this ensures that the rounding below leaves a range that
        // is not empty.
        if (size < largePage)
            return;

        const auto start = reinterpret_cast<std::uintptr_t> (block.get());
        // madvise needs a start on a page border, and the advice should cover only pages wholly
        // inside the block. The start is rounded up and the end down: a start of 0x1010 becomes
        // 0x2000.
        const auto first = (start + smallPage - 1) & ~(smallPage - 1), end = (start + size) & ~(smallPage - 1);
        madvise (reinterpret_cast<void*> (first), end - first, MADV_HUGEPAGE);
#endif
    }

    std::unique_ptr<std::byte[]> block;
};

// A null owner skips the check, for callers that accept a tensor of any back end.
void checkOwner (const tl_tensor* tensor, const tl_backend* owner)
{
    if (owner != nullptr)
        TL_ASSERT (tl_get_backend (tensor) == owner && "tensor not allocated on this backend");
}
} // namespace

tl_backend* tl_get_backend (const tl_tensor* tensor)
{
    // The result is null for a tensor placed by a measuring allocator, whose buffer has no back
    // end.
    TL_ASSERT (tensor->buffer != NULL && "tensor not allocated");
    return tensor->buffer->backend;
}

void tl_backend_tensor_set_async (tl_tensor* tensor, const void* data, std::size_t offset, std::size_t size)
{
    // The bytes count as copied only after synchronize, so the source must stay valid and
    // unchanged until then.
    tl_get_backend (tensor)->set_tensor_async (tensor, data, offset, size);
}

void tl_backend_tensor_get (const tl_tensor* tensor, void* data, std::size_t offset, std::size_t size)
{
    auto* backend = tl_get_backend (tensor);
    backend->get_tensor_async (tensor, data, offset, size);
    // Without this wait, the caller could read the destination before the back end has filled it.
    backend->synchronize();
}

void tl_write_host_data (tl_tensor* tensor, const void* data, std::size_t offset, std::size_t size,
                         const tl_backend* owner)
{
    // The range may end exactly at the tensor's end: for 64 bytes, offset 48 with size 16 passes
    // and size 17 fails.
    TL_ASSERT (offset + size <= tl_nbytes (tensor) && "tensor write out of bounds");
    TL_ASSERT (tensor->data != NULL && "tensor not allocated");
    checkOwner (tensor, owner);
    std::memcpy (static_cast<std::byte*> (tensor->data) + offset, data, size);
}

void tl_read_host_data (const tl_tensor* tensor, void* data, std::size_t offset, std::size_t size,
                        const tl_backend* owner)
{
    TL_ASSERT (offset + size <= tl_nbytes (tensor) && "tensor read out of bounds");
    TL_ASSERT (tensor->data != NULL && "tensor not allocated");
    checkOwner (tensor, owner);
    std::memcpy (data, static_cast<const std::byte*> (tensor->data) + offset, size);
}

std::unique_ptr<tl_backend_buffer> tl_new_host_buffer (tl_backend* backend, std::size_t size)
{
    return std::make_unique<HostBuffer> (backend, size);
}

void* tl_backend_buffer_get_base (tl_backend_buffer* buffer)
{
    return buffer->get_base();
}

std::size_t tl_backend_buffer_get_size (const tl_backend_buffer* buffer)
{
    return buffer->size;
}

std::size_t tl_backend_buffer_get_alignment (const tl_backend_buffer* buffer)
{
    // Needs a buffer with a back end. A measuring buffer has none, so its allocator is given the
    // alignment directly.
    return tl_backend_get_alignment (buffer->backend);
}

std::size_t tl_backend_buffer_get_alloc_size (tl_backend_buffer* buffer, const tl_tensor* tensor)
{
    // A buffer may reserve more than the tensor's own bytes. The allocator asks both when placing
    // and when freeing, so the answer must be the same each time.
    return buffer->get_alloc_size (tensor);
}

void tl_backend_buffer_init_tensor (tl_backend_buffer* buffer, tl_tensor* tensor)
{
    // The allocator calls this after setting the tensor's data and buffer, so an override can use
    // both.
    buffer->init_tensor (tensor);
}

void tl_backend_buffer_free_tensor (tl_backend_buffer* buffer, tl_tensor* tensor)
{
    buffer->free_tensor (tensor);
}

std::unique_ptr<tl_backend_buffer> tl_backend_alloc_buffer (tl_backend* backend, std::size_t size)
{
    return backend->alloc_buffer (size);
}

std::size_t tl_backend_get_alignment (const tl_backend* backend)
{
    return backend->get_alignment();
}

void tl_backend_graph_compute (tl_backend* backend, tl_graph* graph)
{
    backend->graph_compute (graph);
}

void tl_backend_upload_tensor (tl_backend* backend, tl_tensor* tensor)
{
    // Does nothing unless the back end overrides it, as one that computes on host memory need not.
    backend->upload_tensor (tensor);
}

void tl_backend_download_tensor (tl_backend* backend, tl_tensor* tensor)
{
    backend->download_tensor (tensor);
}

bool tl_backend_add_buffer (tl_backend* backend, const char* name, void* data, std::size_t size,
                            std::size_t largestTensor)
{
    // The default also returns true without doing anything, so true does not show that a device
    // copy exists.
    return backend->add_buffer (name, data, size, largestTensor);
}

void tl_backend_read_back_buffer (tl_backend* backend, const char* name)
{
    backend->read_back_buffer (name);
}
