/*
 * Routines over n adjacent values: elementwise functions, table lookups, sums, maxima and dot
 * products. Most elementwise ones hand a lambda to map, which reads index i before it writes index
 * i, so the output may be the input itself, as in tl_vec_acc_f32. The table-based activations for
 * floats go through lookUp, and both dot products through sumInBlocks. The two unrolled routines
 * repeat a plain one over several rows whose distance is given in bytes.
 */
#include "ml_lib/tensor/numeric/Vectors.h"

#include "ml_lib/runtime/kernels/FastTanh.h"
#include "ml_lib/tensor/numeric/Activations.h"

#include <cstring>
#include <limits>
#include <numeric>

namespace
{
constexpr int blockLength = 32;
constexpr float minusInfinity = -std::numeric_limits<float>::infinity();

template <typename Function>
void map (std::int64_t n, float* y, const float* x, Function function)
{
    for (std::int64_t i = 0; i < n; ++i)
        y[i] = function (x[i]);
}

template <typename Function>
void map (std::int64_t n, float* z, const float* x, const float* y, Function function)
{
    for (std::int64_t i = 0; i < n; ++i)
        z[i] = function (x[i], y[i]);
}

// The input is rounded to a half to serve as the index, so nearby floats share a result: 1 + 2^-12
// reads the entry for 1.
void lookUp (std::int64_t n, float* y, const float* x, const tl_fp16_t* table)
{
    map (n, y, x, [table] (float a) { return tl_fp16_to_fp32 (table[tl_fp32_to_fp16 (a)]); });
}

/** One partial sum for each place in a block, joined pairwise; the terms after the last block are added as Tail. */
template <typename Tail, typename Term>
float sumInBlocks (std::int64_t n, Term term)
{
    float sums[blockLength] {};
    std::int64_t i = 0;

    // The lanes do not depend on each other, which lets a compiler use vector instructions. For n
    // = 70 this loop covers 64 terms and leaves 6; below 32 it does nothing and the sums stay
    // zero.
    for (; i + blockLength <= n; i += blockLength)
        for (int lane = 0; lane < blockLength; ++lane)
            sums[lane] += term (i + lane);

    // Folds the upper half onto the lower, with widths 16, 8, 4, 2 and 1, until sums[0] holds the
    // total. Another order of additions could round differently.
    for (int width = blockLength / 2; width > 0; width /= 2)
        for (int lane = 0; lane < width; ++lane)
            sums[lane] += sums[lane + width];

    Tail total = sums[0];

    for (; i < n; ++i)
        total += term (i);

    return static_cast<float> (total);
}

// Strides count bytes, not elements, so the pointer goes through std::byte: 8 bytes move a float
// pointer on by two.
template <typename Element>
const Element* advance (const Element* first, std::size_t bytes)
{
    return reinterpret_cast<const Element*> (reinterpret_cast<const std::byte*> (first) + bytes);
}

// If either value is NaN the comparison is false and b is returned.
float larger (float a, float b)
{
    return a > b ? a : b;
}
} // namespace

void tl_vec_add_f32 (std::int64_t n, float* z, const float* x, const float* y)
{
    map (n, z, x, y, [] (float a, float b) { return a + b; });
}

void tl_vec_sub_f32 (std::int64_t n, float* z, const float* x, const float* y)
{
    map (n, z, x, y, [] (float a, float b) { return a - b; });
}

void tl_vec_mul_f32 (std::int64_t n, float* z, const float* x, const float* y)
{
    map (n, z, x, y, [] (float a, float b) { return a * b; });
}

void tl_vec_div_f32 (std::int64_t n, float* z, const float* x, const float* y)
{
    map (n, z, x, y, [] (float a, float b) { return a / b; });
}

void tl_vec_add1_f32 (std::int64_t n, float* z, const float* x, float v)
{
    map (n, z, x, [v] (float a) { return a + v; });
}

void tl_vec_add_tanh_f32 (std::int64_t n, float* z, const float* x, const float* y)
{
    map (n, z, x, y, [] (float a, float b) { return std::tanh (a + b); });
}

// Here x holds results of tanh, not its inputs, since the derivative is 1 - tanh squared. An x of
// 0.5 scales y by 0.75.
void tl_vec_tanh_back_f32 (std::int64_t n, float* z, const float* x, const float* y)
{
    map (n, z, x, y, [] (float a, float b) { return (1 - a * a) * b; });
}

void tl_vec_silu_backward_f32 (std::int64_t n, float* z, const float* x, const float* y)
{
    // Rounding a to a half takes the slope at the very point where tl_vec_silu_f32 looked up the
    // value.
    map (n, z, x, y, [] (float a, float b) { return tl_silu_backward_f32 (tl_fp16_to_fp32 (tl_fp32_to_fp16 (a)), b); });
}

void tl_vec_acc_f32 (std::int64_t n, float* y, const float* x)
{
    tl_vec_add_f32 (n, y, y, x);
}

void tl_vec_acc1_f32 (std::int64_t n, float* y, float v)
{
    tl_vec_add1_f32 (n, y, y, v);
}

void tl_vec_scale_f32 (std::int64_t n, float* y, float v)
{
    map (n, y, y, [v] (float a) { return a * v; });
}

void tl_vec_mad_f32 (std::int64_t n, float* y, const float* x, float v)
{
    map (n, y, y, x, [v] (float a, float b) { return a + b * v; });
}

// Adds TL_VEC_MAD_UNROLL rows to the same y, each scaled by one value of v; xs and vs are the byte
// distances between rows and between those values.
void tl_vec_mad_f32_unroll (std::int64_t n, std::size_t xs, std::size_t vs, float* y, const float* x, const float* v)
{
    for (int row = 0; row < TL_VEC_MAD_UNROLL; ++row)
        tl_vec_mad_f32 (n, y, advance (x, row * xs), *advance (v, row * vs));
}

void tl_vec_cpy_f32 (std::int64_t n, float* y, const float* x)
{
    // The ranges may overlap, which memcpy would not allow.
    std::memmove (y, x, n * sizeof (float));
}

void tl_vec_neg_f32 (std::int64_t n, float* y, const float* x)
{
    map (n, y, x, [] (float a) { return -a; });
}

void tl_vec_sqr_f32 (std::int64_t n, float* y, const float* x)
{
    map (n, y, x, [] (float a) { return a * a; });
}

void tl_vec_sqrt_f32 (std::int64_t n, float* y, const float* x)
{
    map (n, y, x, [] (float a) { return std::sqrt (a); });
}

void tl_vec_log_f32 (std::int64_t n, float* y, const float* x)
{
    map (n, y, x, [] (float a) { return std::log (a); });
}

void tl_vec_abs_f32 (std::int64_t n, float* y, const float* x)
{
    map (n, y, x, [] (float a) { return std::abs (a); });
}

void tl_vec_sgn_f32 (std::int64_t n, float* y, const float* x)
{
    // Gives 1, 0 or -1; zero of either sign and NaN fail both comparisons and give 0.
    map (n, y, x, [] (float a) { return static_cast<float> ((a > 0) - (a < 0)); });
}

void tl_vec_step_f32 (std::int64_t n, float* y, const float* x)
{
    map (n, y, x, [] (float a) { return a > 0 ? 1.0f : 0.0f; });
}

void tl_vec_relu_f32 (std::int64_t n, float* y, const float* x)
{
    map (n, y, x, [] (float a) { return a > 0 ? a : 0.0f; });
}

void tl_vec_elu_f32 (std::int64_t n, float* y, const float* x)
{
    // The two branches meet at 0, and large negative inputs approach -1.
    map (n, y, x, [] (float a) { return a > 0 ? a : std::exp (a) - 1; });
}

void tl_vec_tanh_fast_f32 (std::int64_t n, float* y, const float* x)
{
    // The block routine gets a multiple of 32 and std::tanh does the rest: 64 and 6 elements for n
    // = 70.
    const auto bulk = n - n % blockLength;
    fastTanhBlock (x, bulk, y);
    map (n - bulk, y + bulk, x + bulk, [] (float a) { return std::tanh (a); });
}

void tl_vec_gelu_f32 (std::int64_t n, float* y, const float* x)
{
    lookUp (n, y, x, tl_get_half_tables().gelu.data());
}

void tl_vec_gelu_quick_f32 (std::int64_t n, float* y, const float* x)
{
    lookUp (n, y, x, tl_get_half_tables().gelu_quick.data());
}

void tl_vec_silu_f32 (std::int64_t n, float* y, const float* x)
{
    lookUp (n, y, x, tl_get_half_tables().silu.data());
}

void tl_vec_gelu_f16 (std::int64_t n, tl_fp16_t* y, const tl_fp16_t* x)
{
    const auto& table = tl_get_half_tables().gelu;
    // The input is a half already, so its bits are the index and no rounding is needed.
    std::transform (x, x + n, y, [&] (tl_fp16_t half) { return table[half]; });
}

void tl_vec_sum_wide (std::int64_t n, double* s, const float* x)
{
    *s = std::accumulate (x, x + n, 0.0);
}

// Adding in double and rounding once at the end keeps small terms: a float sum of ones would stick
// at 2^24 = 16777216.
void tl_vec_sum_f32 (std::int64_t n, float* s, const float* x)
{
    *s = static_cast<float> (std::accumulate (x, x + n, 0.0));
}

// The sum is wide compared with its halves: it is kept and returned as a float.
void tl_vec_sum_f16_wide (std::int64_t n, float* s, const tl_fp16_t* x)
{
    *s = std::accumulate (x, x + n, 0.0f, [] (float sum, tl_fp16_t half) { return sum + tl_fp16_to_fp32 (half); });
}

// An empty row gives minus infinity.
void tl_vec_max_f32 (std::int64_t n, float* s, const float* x)
{
    *s = std::accumulate (x, x + n, minusInfinity, larger);
}

void tl_vec_argmax_f32 (std::int64_t n, std::int32_t* s, const float* x)
{
    float largest = minusInfinity;
    *s = 0;

    for (std::int32_t i = 0; i < n; ++i)
    {
        largest = larger (largest, x[i]);

        // Equality also holds for a repeated maximum, so the last one wins: 3, 7, 7 gives index 2.
        // An empty row leaves 0.
        if (largest == x[i])
            *s = i;
    }
}

void tl_vec_dot_f32 (std::int64_t n, float* s, const float* x, const float* y)
{
    *s = sumInBlocks<float> (n, [=] (std::int64_t i) { return x[i] * y[i]; });
}

void tl_vec_dot_f16 (std::int64_t n, float* s, const tl_fp16_t* x, const tl_fp16_t* y)
{
    // Fetching the table once keeps the check of the static's initialization out of the loop. The
    // terms after the last block are added in double.
    const auto& values = tl_get_half_tables().to_float;
    *s = sumInBlocks<double> (n, [&] (std::int64_t i) { return values[x[i]] * values[y[i]]; });
}

// Multiplies TL_VEC_DOT_UNROLL rows of x, xs bytes apart, by the same y; s needs room for one
// result per row.
void tl_vec_dot_f16_unroll (std::int64_t n, std::size_t xs, float* s, const tl_fp16_t* x, const tl_fp16_t* y)
{
    for (int row = 0; row < TL_VEC_DOT_UNROLL; ++row)
        tl_vec_dot_f16 (n, s + row, advance (x, row * xs), y);
}
