#pragma once

#include "ml_lib/tensor/core/Context.h"

/** Stride, padding and dilation: 0 along a row, and 1 down the rows. */
struct tl_conv_1d_params
{
    std::int32_t s0 = 1, p0 = 0, d0 = 1;
};

struct tl_conv_2d_params
{
    std::int32_t s0 = 1, s1 = 1, p0 = 0, p1 = 0, d0 = 1, d1 = 1;
};

enum tl_op_pool : std::int32_t
{
    TL_OP_POOL_MAX,
    TL_OP_POOL_AVG
};

/** Window size, stride and padding. The windows always lie side by side. */
struct tl_pool_1d_params
{
    tl_op_pool op;
    std::int32_t k0, s0, p0;
};

struct tl_pool_2d_params
{
    tl_op_pool op;
    std::int32_t k0, k1, s0, s1, p0, p1;
};

/** Correlates an input [length, inputs] with a kernel [taps, inputs, outputs] of floats or halves. */
tl_tensor* tl_conv_1d (tl_context* ctx, tl_tensor* kernel, tl_tensor* input, tl_conv_1d_params p);

/** Correlates an input [width, height, inputs, batch] with a kernel [width, height, inputs, outputs] of halves. */
tl_tensor* tl_conv_2d (tl_context* ctx, tl_tensor* kernel, tl_tensor* input, tl_conv_2d_params p);

/** The same for a batch and a kernel of halves, in two stages: the first gathers what each output position reads. */
tl_tensor* tl_conv_1d_stage_0 (tl_context* ctx, tl_tensor* kernel, tl_tensor* input, tl_conv_1d_params p);
tl_tensor* tl_conv_1d_stage_1 (tl_context* ctx, tl_tensor* kernel, tl_tensor* columns);
tl_tensor* tl_conv_2d_stage_0 (tl_context* ctx, tl_tensor* kernel, tl_tensor* input, tl_conv_2d_params p);
tl_tensor* tl_conv_2d_stage_1 (tl_context* ctx, tl_tensor* kernel, tl_tensor* columns);

/** Each input element adds a scaled copy of the kernel, which has its outputs before its inputs. */
tl_tensor* tl_conv_transpose_1d (tl_context* ctx, tl_tensor* kernel, tl_tensor* input, int stride);
tl_tensor* tl_conv_transpose_2d (tl_context* ctx, tl_tensor* kernel, tl_tensor* input, int stride);

/** Elements after the last whole window are dropped. */
tl_tensor* tl_pool_1d (tl_context* ctx, tl_tensor* a, tl_op_pool op, int k0);
tl_tensor* tl_pool_2d (tl_context* ctx, tl_tensor* a, tl_op_pool op, int k0, int k1);

/** Turns each element into a square of copies. */
tl_tensor* tl_upscale (tl_context* ctx, tl_tensor* a, int factor);
