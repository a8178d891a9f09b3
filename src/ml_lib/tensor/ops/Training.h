#pragma once

#include "ml_lib/tensor/core/Context.h"
#include "ml_lib/tensor/graph/Graph.h"

// Signals are [time, channels, batch], filters [output channels, input channels, taps] and biases [1, channels].
// Signals of different lengths are aligned at their ends.

/** The parameters of CONV_1D_SMALL_KERN. Stride and padding are always 1 and 0. */
struct tl_conv_params
{
    std::int32_t s0, p0, d0, apply_tanh, has_bias, has_inject_signal;
};

/** The parameters of its input and filter gradients. */
struct tl_conv_back_params
{
    std::int32_t s0, p0, d0, accumulate;
};

/** beta1h is the learning rate with the first moment's bias correction, and beta2h the second moment's. */
struct tl_adam_params
{
    float beta1, beta2, beta1h, beta2h, eps, gradient_scale;
};

constexpr float TL_ADAM_LEARNING_RATE = 0.004f, TL_ADAM_BETA1 = 0.9f, TL_ADAM_BETA2 = 0.999f, TL_ADAM_EPS = 1e-8f;

/** Marks a tensor as trainable, and gives it a gradient. */
void tl_set_param (tl_context* ctx, tl_tensor* tensor);

/** A dilated correlation without padding, plus a bias and an injected signal (either may be null), through an
    optional tanh. It gives the last output_len samples, or all complete ones when that is below 1. */
tl_tensor* tl_conv_1d_small_kern (tl_context* ctx, tl_tensor* filter, tl_tensor* signal, tl_tensor* bias,
                                  tl_tensor* inject_signal, bool apply_tanh, int d0, int output_len);

/** Its three gradients. That of the input covers only the samples that the forward step read. */
tl_tensor* tl_conv_1d_small_kern_back_input (tl_context* ctx, tl_tensor* filter, tl_tensor* gradient, int s0, int p0,
                                             int d0);
tl_tensor* tl_conv_1d_small_kern_back_filter (tl_context* ctx, tl_tensor* signal, tl_tensor* gradient, int nk, int s0,
                                              int p0, int d0);
tl_tensor* tl_conv_1d_small_kern_back_bias (tl_context* ctx, tl_tensor* gradient);

/** The sum of the last output_len samples of both. */
tl_tensor* tl_add_and_trim (tl_context* ctx, tl_tensor* a, tl_tensor* b, std::uint64_t output_len);

/** tanh (a + b), and the gradient of any tanh from its output y. */
tl_tensor* tl_add_and_tanh (tl_context* ctx, tl_tensor* a, tl_tensor* b);
tl_tensor* tl_add_and_tanh_back (tl_context* ctx, tl_tensor* y, tl_tensor* gradient);

/** Updates the parameter in place. Sources 2 and 3 are the moments, and source 4 is a single-precision copy of a
    parameter of another type; the allocator initialises all three. */
tl_tensor* tl_special_adam_step (tl_context* ctx, tl_tensor* param, tl_tensor* gradient);

/** Appends a step for each parameter of a graph that has its backward pass. */
void tl_build_adam_steps (tl_context* ctx, tl_graph* graph);

/** Sets up every step of a graph for update number t, counted from 1. */
void tl_set_adam_params (tl_graph* graph, float lr, float lr_factor, float beta1, float beta2, float eps,
                         std::int64_t t, float gradient_scale);
