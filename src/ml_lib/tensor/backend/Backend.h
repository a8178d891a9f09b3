#pragma once

#include "ml_lib/tensor/graph/Graph.h"

#include <memory>

struct tl_backend;

/** A block of memory that tensors are placed in. It must be released before its back end. */
struct tl_backend_buffer
{
    tl_backend_buffer (tl_backend* owner, std::size_t usableBytes) : backend (owner), size (usableBytes) {}
    virtual ~tl_backend_buffer() = default;

    virtual void* get_base() = 0;
    virtual std::size_t get_alloc_size (const tl_tensor* tensor) { return tl_nbytes (tensor); }

    /** Told when a tensor has been placed, and when its block is given back. */
    virtual void init_tensor (tl_tensor*) {}
    virtual void free_tensor (tl_tensor*) {}

    tl_backend* const backend; ///< null for a buffer that only measures
    const std::size_t size;
};

/** What a back end has prepared for computing one graph many times. */
struct tl_backend_graph_plan
{
    virtual ~tl_backend_graph_plan() = default;
};

/** Where tensor data lives, and who computes graphs. For one thread at a time. */
struct tl_backend
{
    virtual ~tl_backend() = default;

    virtual const char* get_name() const = 0;
    virtual std::unique_ptr<tl_backend_buffer> alloc_buffer (std::size_t size) = 0;
    virtual std::size_t get_alignment() const = 0;

    /** Copy bytes into and out of a tensor, from a byte offset on. They are done when synchronize returns. */
    virtual void set_tensor_async (tl_tensor* tensor, const void* data, std::size_t offset, std::size_t size) = 0;
    virtual void get_tensor_async (const tl_tensor* tensor, void* data, std::size_t offset, std::size_t size) = 0;
    virtual void synchronize() {}

    /** Copy a whole tensor from, or to, one of another back end. */
    virtual void cpy_tensor_from (tl_tensor* src, tl_tensor* dst) = 0;
    virtual void cpy_tensor_to (tl_tensor* src, tl_tensor* dst) = 0;

    virtual std::unique_ptr<tl_backend_graph_plan> graph_plan_create (const tl_graph* graph) = 0;
    virtual void graph_plan_compute (tl_backend_graph_plan* plan) = 0;
    virtual void graph_compute (tl_graph* graph) = 0;
    virtual bool supports_op (const tl_tensor* node) const = 0;

    // The rest serves back ends that compute on a device's copies of named host blocks.
    virtual void upload_tensor (tl_tensor*) {}
    virtual void download_tensor (tl_tensor*) {}
    virtual bool add_buffer (const char* /*name*/, void* /*data*/, std::size_t /*size*/, std::size_t /*largestTensor*/)
    {
        return true;
    }
    virtual void read_back_buffer (const char* /*name*/) {}
};

// The members above as plain functions, like the rest of the library.
void* tl_backend_buffer_get_base (tl_backend_buffer* buffer);
std::size_t tl_backend_buffer_get_size (const tl_backend_buffer* buffer);
std::size_t tl_backend_buffer_get_alignment (const tl_backend_buffer* buffer);
std::size_t tl_backend_buffer_get_alloc_size (tl_backend_buffer* buffer, const tl_tensor* tensor);
void tl_backend_buffer_init_tensor (tl_backend_buffer* buffer, tl_tensor* tensor);
void tl_backend_buffer_free_tensor (tl_backend_buffer* buffer, tl_tensor* tensor);
std::unique_ptr<tl_backend_buffer> tl_backend_alloc_buffer (tl_backend* backend, std::size_t size);
std::size_t tl_backend_get_alignment (const tl_backend* backend);
void tl_backend_graph_compute (tl_backend* backend, tl_graph* graph);
void tl_backend_upload_tensor (tl_backend* backend, tl_tensor* tensor);
void tl_backend_download_tensor (tl_backend* backend, tl_tensor* tensor);
bool tl_backend_add_buffer (tl_backend* backend, const char* name, void* data, std::size_t size,
                            std::size_t largestTensor);
void tl_backend_read_back_buffer (tl_backend* backend, const char* name);

/** The back end of the buffer that a tensor was placed in. */
tl_backend* tl_get_backend (const tl_tensor* tensor);

/** Copy through the tensor's own back end; the second waits for the bytes. */
void tl_backend_tensor_set_async (tl_tensor* tensor, const void* data, std::size_t offset, std::size_t size);
void tl_backend_tensor_get (const tl_tensor* tensor, void* data, std::size_t offset, std::size_t size);

/** Bounds-checked copies into and out of a tensor's host data, for the back ends. Given an owner, the tensor must be
    placed on that back end; every check comes before the copy. */
void tl_write_host_data (tl_tensor* tensor, const void* data, std::size_t offset, std::size_t size,
                         const tl_backend* owner = nullptr);
void tl_read_host_data (const tl_tensor* tensor, void* data, std::size_t offset, std::size_t size,
                        const tl_backend* owner = nullptr);

constexpr std::size_t TL_HOST_BUFFER_ALIGNMENT = 256;

/** Uncleared heap memory at that alignment. Throws std::bad_alloc. */
std::unique_ptr<tl_backend_buffer> tl_new_host_buffer (tl_backend* backend, std::size_t size);
