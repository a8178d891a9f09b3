#pragma once

#include "ml_lib/tensor/numeric/Half.h"

#include <algorithm>

// Routines over one row of n elements. They check nothing, and an output may be one of the inputs.

constexpr int TL_VEC_MAD_UNROLL = 32;
constexpr int TL_VEC_DOT_UNROLL = 2;

template <typename Element>
void tl_vec_set (std::int64_t n, Element* x, Element v)
{
    std::fill_n (x, n, v);
}

inline constexpr auto tl_vec_set_i8 = tl_vec_set<std::int8_t>;
inline constexpr auto tl_vec_set_i16 = tl_vec_set<std::int16_t>;
inline constexpr auto tl_vec_set_i32 = tl_vec_set<std::int32_t>;
inline constexpr auto tl_vec_set_f16 = tl_vec_set<tl_fp16_t>;
inline constexpr auto tl_vec_set_f32 = tl_vec_set<float>;

// z = x op y
void tl_vec_add_f32 (std::int64_t n, float* z, const float* x, const float* y);
void tl_vec_sub_f32 (std::int64_t n, float* z, const float* x, const float* y);
void tl_vec_mul_f32 (std::int64_t n, float* z, const float* x, const float* y);
void tl_vec_div_f32 (std::int64_t n, float* z, const float* x, const float* y);
void tl_vec_add1_f32 (std::int64_t n, float* z, const float* x, float v);
void tl_vec_add_tanh_f32 (std::int64_t n, float* z, const float* x, const float* y);

/** The gradient of a tanh, from its output x and the incoming gradient y. */
void tl_vec_tanh_back_f32 (std::int64_t n, float* z, const float* x, const float* y);

/** The gradient y of the SiLU's output, taken back at x rounded to half as the forward step saw it. */
void tl_vec_silu_backward_f32 (std::int64_t n, float* z, const float* x, const float* y);

// In place: y += x, y += v, y *= v and y += x * v.
void tl_vec_acc_f32 (std::int64_t n, float* y, const float* x);
void tl_vec_acc1_f32 (std::int64_t n, float* y, float v);
void tl_vec_scale_f32 (std::int64_t n, float* y, float v);
void tl_vec_mad_f32 (std::int64_t n, float* y, const float* x, float v);

/** y += x * v for TL_VEC_MAD_UNROLL rows x, xs bytes apart, with their factors vs bytes apart. */
void tl_vec_mad_f32_unroll (std::int64_t n, std::size_t xs, std::size_t vs, float* y, const float* x, const float* v);

// y = f (x)
void tl_vec_cpy_f32 (std::int64_t n, float* y, const float* x);
void tl_vec_neg_f32 (std::int64_t n, float* y, const float* x);
void tl_vec_sqr_f32 (std::int64_t n, float* y, const float* x);
void tl_vec_sqrt_f32 (std::int64_t n, float* y, const float* x);
void tl_vec_log_f32 (std::int64_t n, float* y, const float* x);
void tl_vec_abs_f32 (std::int64_t n, float* y, const float* x);
void tl_vec_sgn_f32 (std::int64_t n, float* y, const float* x);
void tl_vec_step_f32 (std::int64_t n, float* y, const float* x);
void tl_vec_relu_f32 (std::int64_t n, float* y, const float* x);
void tl_vec_elu_f32 (std::int64_t n, float* y, const float* x);

/** The runtime's approximation for whole blocks of 32, and the library's tanh for the rest. */
void tl_vec_tanh_fast_f32 (std::int64_t n, float* y, const float* x);

// Looked up in the half tables, so input and result have half precision.
void tl_vec_gelu_f32 (std::int64_t n, float* y, const float* x);
void tl_vec_gelu_quick_f32 (std::int64_t n, float* y, const float* x);
void tl_vec_silu_f32 (std::int64_t n, float* y, const float* x);
void tl_vec_gelu_f16 (std::int64_t n, tl_fp16_t* y, const tl_fp16_t* x);

// Sums in index order: floats in double precision, halves in single.
void tl_vec_sum_wide (std::int64_t n, double* s, const float* x);
void tl_vec_sum_f32 (std::int64_t n, float* s, const float* x);
void tl_vec_sum_f16_wide (std::int64_t n, float* s, const tl_fp16_t* x);

// The largest value, from minus infinity on, and the last place that holds it.
void tl_vec_max_f32 (std::int64_t n, float* s, const float* x);
void tl_vec_argmax_f32 (std::int64_t n, std::int32_t* s, const float* x);

// Dot products in single precision, with 32 partial sums.
void tl_vec_dot_f32 (std::int64_t n, float* s, const float* x, const float* y);
void tl_vec_dot_f16 (std::int64_t n, float* s, const tl_fp16_t* x, const tl_fp16_t* y);

/** The dot products of TL_VEC_DOT_UNROLL rows x, xs bytes apart, with one row y. */
void tl_vec_dot_f16_unroll (std::int64_t n, std::size_t xs, float* s, const tl_fp16_t* x, const tl_fp16_t* y);
