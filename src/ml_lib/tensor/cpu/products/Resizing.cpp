/*
 * Shrinks tensors by pooling windows and enlarges them by repeating samples. Both kernels walk the
 * rows of dst and compute which source samples each element needs, so tasks write separate rows
 * and share only the source.
 */
#include "ml_lib/tensor/cpu/kernels/KernelSupport.h"
#include "ml_lib/tensor/cpu/products/ProductKernels.h"
#include "ml_lib/tensor/ops/Convolutions.h"

#include <limits>

namespace tl_kernels
{
namespace
{
tl_pool_2d_params windowOf (const tl_tensor* node)
{
    if (node->op == TL_OP_POOL_2D)
        return tl_get_op_params<tl_pool_2d_params> (node);

    const auto p = tl_get_op_params<tl_pool_1d_params> (node);
    return { .op = p.op, .k0 = p.k0, .k1 = 1, .s0 = p.s0, .s1 = 1, .p0 = p.p0, .p1 = 0 };
}

float poolWindow (const tl_tensor* source, const tl_pool_2d_params& p, std::int64_t i0, RowIndex row)
{
    // Starts from lowest() because min() is the smallest positive float and would win over a
    // window of negative samples.
    float sum = 0, largest = std::numeric_limits<float>::lowest();

    for (int ky = 0; ky < p.k1; ++ky)
    {
        for (int kx = 0; kx < p.k0; ++kx)
        {
            // The window size doubles as the stride, which the assertions in pool ensure: with k0
            // = 2, output 3 reads samples 6 and 7.
            const float x = *tl_element (source, i0 * p.k0 + kx, row.i1 * p.k1 + ky, row.i2, row.i3);
            sum += x;
            largest = std::max (largest, x);
        }
    }

    return p.op == TL_OP_POOL_MAX ? largest : sum / static_cast<float> (p.k0 * p.k1);
}
} // namespace

void pool (const tl_compute_params& params, tl_tensor* dst)
{
    const auto window = windowOf (dst);
    const auto [op, k0, k1, s0, s1, p0, p1] = window;
    requireFloatRows (dst);
    TL_ASSERT (p0 == 0);
    TL_ASSERT (p1 == 0);
    TL_ASSERT (k0 == s0);
    TL_ASSERT (k1 == s1);

    // Must come before the rows, since poolWindow averages for every op other than TL_OP_POOL_MAX.
    if (op != TL_OP_POOL_MAX && op != TL_OP_POOL_AVG)
        TL_UNSUPPORTED();

    forEachRow (params, dst,
                [&] (RowIndex row)
                {
                    for (std::int64_t i = 0; i < dst->ne[0]; ++i)
                        elementOf (dst, i, row) = poolWindow (dst->src[0], window, i, row);
                });
}

void upscale (const tl_compute_params& params, tl_tensor* dst)
{
    const auto factor = tl_get_op_params_i32 (dst, 0);
    requireFloatRows (dst);

    forEachRow (params, dst,
                [&] (RowIndex row)
                {
                    // Integer division repeats each sample: with factor 2, outputs 0 and 1 read
                    // x[0], outputs 2 and 3 read x[1], and rows repeat likewise.
                    const auto* x = rowOf (dst->src[0], { row.i1 / factor, row.i2, row.i3 });

                    for (std::int64_t i = 0; i < dst->ne[0]; ++i)
                        elementOf (dst, i, row) = x[i / factor];
                });
}
} // namespace tl_kernels
