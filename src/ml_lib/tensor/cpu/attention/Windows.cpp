/*
 * Cuts an image into square windows, stacked along the last dimension, and joins such windows into
 * an image again. Both kernels walk the pixels of dst and work out where each comes from, so tasks
 * never write to the same pixel.
 */
#include "ml_lib/tensor/cpu/attention/AttentionKernels.h"
#include "ml_lib/tensor/cpu/kernels/KernelSupport.h"
#include "ml_lib/tensor/ops/Attention.h"

// An image is [channels, width, height], so each row is one pixel.
namespace tl_kernels
{
void cutIntoWindows (const tl_compute_params& params, tl_tensor* dst)
{
    const auto* image = dst->src[0];
    const auto p = tl_get_op_params<tl_win_part_params> (dst);
    requireFloatRows (dst);

    forEachRow (params, dst,
                [&] (RowIndex pixel)
                {
                    // Window 4 of a grid 3 across, with w = 14, starts at (14, 14), so its pixel
                    // (2, 5) is pixel (16, 19) of the image. Windows may reach past the edge of
                    // the image, and the pixels there become 0.
                    const auto x = pixel.i3 % p.nep0 * p.w + pixel.i1, y = pixel.i3 / p.nep0 * p.w + pixel.i2;

                    if (x < image->ne[1] && y < image->ne[2])
                        tl_vec_cpy_f32 (dst->ne[0], rowOf (dst, pixel), rowOf (image, { x, y, 0 }));
                    else
                        tl_vec_set_f32 (dst->ne[0], rowOf (dst, pixel), 0);
                });
}

void joinWindows (const tl_compute_params& params, tl_tensor* dst)
{
    const auto w = tl_get_op_params_i32 (dst, 0);
    // Rounded up, to count a window that is only partly filled: a width of 40 with w = 14 gives 3.
    const auto across = (dst->ne[1] + w - 1) / w;
    requireFloatRows (dst);

    forEachRow (params, dst,
                [&] (RowIndex pixel)
                {
                    const RowIndex inWindow { pixel.i1 % w, pixel.i2 % w, pixel.i2 / w * across + pixel.i1 / w };
                    tl_vec_cpy_f32 (dst->ne[0], rowOf (dst, pixel), rowOf (dst->src[0], inWindow));
                });
}
} // namespace tl_kernels
