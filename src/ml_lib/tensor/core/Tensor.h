#pragma once

#include "ml_lib/tensor/core/Assert.h"
#include "ml_lib/tensor/core/Operations.h"
#include "ml_lib/tensor/core/Types.h"

#include <array>
#include <cstring>
#include <type_traits>

constexpr int TL_MAX_DIMS = 4;
constexpr int TL_MAX_SRC = 6;
constexpr std::size_t TL_MAX_OP_PARAMS = 32; // bytes
constexpr std::size_t TL_MAX_NAME = 64;      // with the terminator

using tl_extents = std::array<std::int64_t, TL_MAX_DIMS>;
using tl_strides = std::array<std::size_t, TL_MAX_DIMS>;

struct tl_backend_buffer;

enum tl_backend_type : std::int32_t
{
    TL_BACKEND_CPU
};

/** An array of up to four dimensions, and the operation that computes it. It lives in the pool of its context. */
struct tl_tensor
{
    tl_type type = TL_TYPE_F32;
    tl_backend_type backend = TL_BACKEND_CPU;
    tl_backend_buffer* buffer = nullptr; ///< where an allocator placed the data

    int n_dims = 1;
    tl_extents ne { 1, 1, 1, 1 }; ///< elements per dimension, the fastest first
    tl_strides nb {};             ///< bytes per step in each dimension

    tl_op op = TL_OP_NONE;
    std::int32_t op_params[TL_MAX_OP_PARAMS / sizeof (std::int32_t)] {};
    bool is_param = false;
    tl_tensor* grad = nullptr;
    std::array<tl_tensor*, TL_MAX_SRC> src {}; ///< an empty slot may come before a used one

    int perf_runs = 0;
    std::int64_t perf_cycles = 0;
    std::int64_t perf_time_us = 0;

    tl_tensor* view_src = nullptr; ///< the owner of a view's data; never a view itself
    std::size_t view_offs = 0;
    void* data = nullptr;
    char name[TL_MAX_NAME] {};
};

std::int64_t tl_nelements (const tl_tensor* t);
std::int64_t tl_nelements_padded (const tl_tensor* t);
std::int64_t tl_nrows (const tl_tensor* t);
std::size_t tl_element_size (const tl_tensor* t);

/** From the first element to the end of the last row's padding. */
std::size_t tl_nbytes (const tl_tensor* t);

bool tl_is_scalar (const tl_tensor* t);
bool tl_is_vector (const tl_tensor* t);
bool tl_is_matrix (const tl_tensor* t);
bool tl_is_view (const tl_tensor* t);
bool tl_is_transposed (const tl_tensor* t);

/** Laid out as a new tensor is: padded rows without gaps between them. */
bool tl_is_contiguous (const tl_tensor* t);

/** Adjacent elements in evenly spaced rows. The two names are one test. */
bool tl_is_contiguous_except_dim_1 (const tl_tensor* t);
bool tl_is_padded_1d (const tl_tensor* t);

/** Contiguous without padding, so that all elements form one run. */
bool tl_is_packed (const tl_tensor* t);

bool tl_are_same_shape (const tl_tensor* a, const tl_tensor* b);

/** Whether a can be tiled to the shape of b. */
bool tl_can_repeat (const tl_tensor* a, const tl_tensor* b);
bool tl_can_repeat_rows (const tl_tensor* a, const tl_tensor* b);
bool tl_can_out_prod (const tl_tensor* a, const tl_tensor* b);
bool tl_can_mul_mat (const tl_tensor* a, const tl_tensor* b);

/** Both keep as much of the name as fits. */
tl_tensor* tl_set_name (tl_tensor* t, const char* name);
tl_tensor* tl_format_name (tl_tensor* t, const char* format, ...);

void tl_set_op_params (tl_tensor* tensor, const void* params, std::size_t size);
std::int32_t tl_get_op_params_i32 (const tl_tensor* tensor, int word);
void tl_set_op_params_i32 (tl_tensor* tensor, int word, std::int32_t value);
tl_unary_op tl_get_unary_op (const tl_tensor* tensor);

/** Stores a value, or a record of values, from the first parameter word on. */
template <typename Params>
void tl_set_op_params (tl_tensor* tensor, const Params& params)
{
    static_assert (sizeof (Params) <= TL_MAX_OP_PARAMS && std::is_trivially_copyable_v<Params>);
    tl_set_op_params (tensor, &params, sizeof (Params));
}

template <typename Params>
Params tl_get_op_params (const tl_tensor* tensor)
{
    static_assert (sizeof (Params) <= TL_MAX_OP_PARAMS && std::is_trivially_copyable_v<Params>);
    Params params;
    std::memcpy (static_cast<void*> (&params), tensor->op_params, sizeof (Params));
    return params;
}
