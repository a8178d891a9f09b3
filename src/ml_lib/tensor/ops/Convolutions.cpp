/*
 * Builds graph nodes for convolutions, their transposed forms, pooling and upscaling. The main
 * work is deriving each result's extents from kernel, input and parameters, which are then
 * attached to the node. A convolution can be one node or two: stage 0 gathers the input values
 * under the kernel, and its result goes to stage 1 with the same kernel. Both ways share the
 * length formula, so they agree on the output size.
 */
#include "ml_lib/tensor/ops/Convolutions.h"

#include "ml_lib/tensor/ops/Recording.h"

namespace
{
// Counts the kernel positions that fit. A dilated kernel spans dilation * (taps - 1) + 1 elements,
// and room is how far it can still move. Length 10, 3 taps, stride 2, padding 1 and dilation 1
// leave room 9, so 9 / 2 + 1 = 5 positions.
std::int64_t outputLength (std::int64_t length, std::int64_t taps, int stride, int padding, int dilation)
{
    const auto room = length + 2 * padding - dilation * (taps - 1) - 1;
    // A negative room means that the kernel is longer than the padded input. It must be caught
    // before the division, which truncates towards zero: -1 / 2 + 1 would still give one position.
    TL_ASSERT (stride > 0 && room >= 0);
    return room / stride + 1;
}

std::int64_t outputLength (const tl_tensor* kernel, const tl_tensor* input, tl_conv_1d_params p)
{
    TL_ASSERT (kernel->ne[1] == input->ne[1]);
    return outputLength (input->ne[0], kernel->ne[0], p.s0, p.p0, p.d0);
}

std::array<std::int64_t, 2> outputSize (const tl_tensor* kernel, const tl_tensor* input, tl_conv_2d_params p)
{
    TL_ASSERT (kernel->ne[2] == input->ne[2]);
    return { outputLength (input->ne[0], kernel->ne[0], p.s0, p.p0, p.d0),
             outputLength (input->ne[1], kernel->ne[1], p.s1, p.p1, p.d1) };
}

// The last copy of the kernel starts at (n - 1) * stride and adds its full length: 4 inputs,
// stride 2 and 3 taps give 9.
std::int64_t transposedLength (const tl_tensor* kernel, const tl_tensor* input, int dimension, int stride)
{
    TL_ASSERT (stride > 0);
    return (input->ne[dimension] - 1) * stride + kernel->ne[dimension];
}
} // namespace

tl_tensor* tl_conv_1d (tl_context* ctx, tl_tensor* kernel, tl_tensor* input, tl_conv_1d_params p)
{
    const tl_extents ne { outputLength (kernel, input, p), kernel->ne[2], 1, 1 };
    return tl_with_params (tl_record_shaped (ctx, TL_OP_CONV_1D, ne, { kernel, input }), p);
}

tl_tensor* tl_conv_2d (tl_context* ctx, tl_tensor* kernel, tl_tensor* input, tl_conv_2d_params p)
{
    const auto [width, height] = outputSize (kernel, input, p);
    const tl_extents ne { width, height, kernel->ne[3], input->ne[3] };
    return tl_with_params (tl_record_shaped (ctx, TL_OP_CONV_2D, ne, { kernel, input }), p);
}

tl_tensor* tl_conv_1d_stage_0 (tl_context* ctx, tl_tensor* kernel, tl_tensor* input, tl_conv_1d_params p)
{
    // One row for each output position, holding all taps of all inputs. A kernel [3, 80, 512] over
    // an input [100, 80] with padding 1 gives 100 rows of 240.
    const tl_extents ne { kernel->ne[0] * kernel->ne[1], outputLength (kernel, input, p), input->ne[2], 1 };
    return tl_with_params (tl_record_shaped (ctx, TL_OP_CONV_1D_STAGE_0, ne, { kernel, input }, TL_TYPE_F16), p);
}

tl_tensor* tl_conv_1d_stage_1 (tl_context* ctx, tl_tensor* kernel, tl_tensor* columns)
{
    // The row length ties the columns to this kernel. Stride, padding and dilation were used up in
    // stage 0, so this node has no parameters.
    TL_ASSERT (columns->ne[0] == kernel->ne[0] * kernel->ne[1]);
    const tl_extents ne { columns->ne[1], kernel->ne[2], columns->ne[2], 1 };
    return tl_record_shaped (ctx, TL_OP_CONV_1D_STAGE_1, ne, { kernel, columns });
}

tl_tensor* tl_conv_2d_stage_0 (tl_context* ctx, tl_tensor* kernel, tl_tensor* input, tl_conv_2d_params p)
{
    const auto [width, height] = outputSize (kernel, input, p);
    const tl_extents ne { kernel->ne[0] * kernel->ne[1] * kernel->ne[2], width, height, input->ne[3] };
    return tl_with_params (tl_record_shaped (ctx, TL_OP_CONV_2D_STAGE_0, ne, { kernel, input }, TL_TYPE_F16), p);
}

tl_tensor* tl_conv_2d_stage_1 (tl_context* ctx, tl_tensor* kernel, tl_tensor* columns)
{
    TL_ASSERT (columns->ne[0] == kernel->ne[0] * kernel->ne[1] * kernel->ne[2]);
    // The same extents as tl_conv_2d gives: width, height, outputs and batch.
    const tl_extents ne { columns->ne[1], columns->ne[2], kernel->ne[3], columns->ne[3] };
    return tl_record_shaped (ctx, TL_OP_CONV_2D_STAGE_1, ne, { kernel, columns });
}

tl_tensor* tl_conv_transpose_1d (tl_context* ctx, tl_tensor* kernel, tl_tensor* input, int stride)
{
    TL_ASSERT (kernel->ne[2] == input->ne[1]);
    const tl_extents ne { transposedLength (kernel, input, 0, stride), kernel->ne[1], 1, 1 };
    return tl_with_params (tl_record_shaped (ctx, TL_OP_CONV_TRANSPOSE_1D, ne, { kernel, input }), stride);
}

tl_tensor* tl_conv_transpose_2d (tl_context* ctx, tl_tensor* kernel, tl_tensor* input, int stride)
{
    // The kernel's inputs are its last dimension here, not the one before it as in tl_conv_2d, and
    // there is no batch.
    TL_ASSERT (kernel->ne[3] == input->ne[2] && input->ne[3] == 1);
    const tl_extents ne { transposedLength (kernel, input, 0, stride), transposedLength (kernel, input, 1, stride),
                          kernel->ne[2], 1 };
    return tl_with_params (tl_record_shaped (ctx, TL_OP_CONV_TRANSPOSE_2D, ne, { kernel, input }), stride);
}

tl_tensor* tl_pool_1d (tl_context* ctx, tl_tensor* a, tl_op_pool op, int k0)
{
    // The window size doubles as stride, with no padding. Length 10 and k0 3 leave room 7, so 7 /
    // 3 + 1 = 3 windows and the tenth element is dropped. A k0 of zero or beyond the row fails in
    // outputLength.
    const tl_extents ne { outputLength (a->ne[0], k0, k0, 0, 1), a->ne[1], a->ne[2], a->ne[3] };
    return tl_with_params (tl_record_shaped (ctx, TL_OP_POOL_1D, ne, { a }), tl_pool_1d_params { op, k0, k0, 0 });
}

tl_tensor* tl_pool_2d (tl_context* ctx, tl_tensor* a, tl_op_pool op, int k0, int k1)
{
    const tl_extents ne { outputLength (a->ne[0], k0, k0, 0, 1), outputLength (a->ne[1], k1, k1, 0, 1), a->ne[2],
                          a->ne[3] };
    // k0 and k1 appear twice: first as window size, then as stride.
    return tl_with_params (tl_record_shaped (ctx, TL_OP_POOL_2D, ne, { a }),
                           tl_pool_2d_params { op, k0, k1, k0, k1, 0, 0 });
}

tl_tensor* tl_upscale (tl_context* ctx, tl_tensor* a, int factor)
{
    TL_ASSERT (factor > 0);
    const tl_extents ne { a->ne[0] * factor, a->ne[1] * factor, a->ne[2], a->ne[3] };
    return tl_with_params (tl_record_shaped (ctx, TL_OP_UPSCALE, ne, { a }), factor);
}
