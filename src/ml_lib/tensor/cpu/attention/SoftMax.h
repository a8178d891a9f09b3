#pragma once

#include "ml_lib/tensor/numeric/Vectors.h"

#include <cmath>

namespace tl_kernels
{
inline float exactExp (float x)
{
    return std::exp (x);
}

/** Quicker, with the precision of a half. */
inline float tableExp (float x)
{
    return tl_fp16_to_fp32 (tl_get_half_tables().exp[tl_fp32_to_fp16 (x)]);
}

/** y = the soft-max of x, which may be the same row. Minus infinity gives exactly 0. */
template <float (*exponential) (float)>
void softMaxOfRow (std::int64_t n, float* y, const float* x)
{
    float largest;
    tl_vec_max_f32 (n, &largest, x);
    double sum = 0;

    for (std::int64_t i = 0; i < n; ++i)
        sum += y[i] = x[i] == -INFINITY ? 0 : exponential (x[i] - largest);

    tl_vec_scale_f32 (n, y, static_cast<float> (1 / sum));
}

/** dx = the gradient before a soft-max with the output y, from that after it. It may be the same row as dy. */
inline void softMaxBackOfRow (std::int64_t n, float* dx, const float* dy, const float* y)
{
    float mean;
    tl_vec_dot_f32 (n, &mean, y, dy);
    tl_vec_add1_f32 (n, dx, dy, -mean);
    tl_vec_mul_f32 (n, dx, dx, y);
}
} // namespace tl_kernels
