#pragma once

#include "ml_lib/tensor/core/Tensor.h"

#include <memory>

constexpr std::size_t TL_MEM_ALIGN = 16;
constexpr std::size_t TL_TENSOR_SIZE = 320; // what a tensor's record takes of the pool, beside its header
constexpr int TL_MAX_CONTEXTS = 64;

/** The header before each payload in a pool. */
struct alignas (TL_MEM_ALIGN) tl_object
{
    std::size_t offs = 0; ///< of the payload, from the start of the pool
    std::size_t size = 0;
    tl_object* next = nullptr;
    std::int32_t type = 0; ///< always a tensor
};

/** Memory of the caller's that takes the data of new tensors in place of the pool. */
struct tl_scratch
{
    std::size_t offs = 0;
    std::size_t size = 0;
    void* data = nullptr;
};

/** Owns tensors, in one pool that only grows. For one thread at a time. */
struct tl_context
{
    std::size_t mem_size = 0;
    void* mem_buffer = nullptr;
    bool mem_buffer_owned = false;
    bool no_alloc = false; ///< new tensors get no data: an allocator places them later
    bool no_alloc_save = false;
    int n_objects = 0;
    tl_object* objects_begin = nullptr;
    tl_object* objects_end = nullptr;
    tl_scratch scratch, scratch_save;
};

struct tl_init_params
{
    std::size_t mem_size = 0;
    void* mem_buffer = nullptr; ///< null lets the context allocate its pool
    bool no_alloc = false;
};

/** Null when TL_MAX_CONTEXTS are alive. Any thread may call this and tl_free. */
tl_context* tl_init (tl_init_params params);

/** Ends a context and all its tensors. Ignores anything that tl_init did not return. */
void tl_free (tl_context* ctx);

struct tl_context_deleter
{
    void operator() (tl_context* ctx) const { tl_free (ctx); }
};

using tl_context_ptr = std::unique_ptr<tl_context, tl_context_deleter>;

// New tensors. Their data is not cleared. All give null, with a message, when the pool or the scratch buffer is full.
tl_tensor* tl_new_tensor_impl (tl_context* ctx, tl_type type, int n_dims, const std::int64_t* ne, tl_tensor* view_src,
                               std::size_t view_offs);
tl_tensor* tl_new_tensor (tl_context* ctx, tl_type type, int n_dims, const std::int64_t* ne);
tl_tensor* tl_new_tensor_1d (tl_context* ctx, tl_type type, std::int64_t ne0);
tl_tensor* tl_new_tensor_2d (tl_context* ctx, std::int64_t ne0, std::int64_t ne1);
tl_tensor* tl_new_tensor_3d (tl_context* ctx, tl_type type, std::int64_t ne0, std::int64_t ne1, std::int64_t ne2);

/** A scalar whose data is in the pool, whatever the context's mode. */
tl_tensor* tl_new_f32 (tl_context* ctx, float value);

/** The type and shape of t with data of its own; no values are copied. */
tl_tensor* tl_dup_tensor (tl_context* ctx, const tl_tensor* t);

/** The whole of t, sharing its data. */
tl_tensor* tl_view_tensor (tl_context* ctx, tl_tensor* t);

/** Between these two, new tensors get their data in the pool. */
void tl_scratch_save (tl_context* ctx);
void tl_scratch_load (tl_context* ctx);
