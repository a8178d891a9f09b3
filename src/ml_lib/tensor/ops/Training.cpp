/*
 * Records the small-kernel convolution with its three gradients, two combined addition steps, and
 * the Adam updates of the parameters. Parameters have to be marked with tl_set_param before the
 * nodes that use them are recorded, since a node takes its need for a gradient from its sources at
 * that moment. Once a graph holds its gradients, tl_build_adam_steps appends the updates, and
 * tl_set_adam_params gives them new numbers for each one. Gradient and update nodes are recorded
 * without gradients of their own.
 */
#include "ml_lib/tensor/ops/Training.h"

#include "ml_lib/tensor/ops/Recording.h"

#include <cmath>
#include <utility>

namespace
{
tl_conv_back_params makeBackParams (int s0, int p0, int d0)
{
    // The gradients exist only for the stride and padding that the forward step uses.
    TL_ASSERT_AS (s0 == 1, "s0==1");
    TL_ASSERT_AS (p0 == 0, "p0==0");
    return { s0, p0, d0, false };
}

tl_adam_params makeAdamParams (float rate, float beta1, float beta2, float eps, std::int64_t t, float gradientScale)
{
    const auto steps = static_cast<float> (t);
    // Both bias corrections are folded into the factors. At t = 1 with betas 0.9 and 0.999, a rate
    // of 0.004 becomes 0.004 / 0.1 = 0.04, and the second factor is 1 / 0.001 = 1000. A t of 0
    // would divide by zero.
    return {
        beta1, beta2, rate / (1 - std::pow (beta1, steps)), 1 / (1 - std::pow (beta2, steps)), eps, gradientScale
    };
}
} // namespace

void tl_set_param (tl_context* ctx, tl_tensor* tensor)
{
    tensor->is_param = true;
    // A tensor can be marked only once, and only while it has no gradient.
    TL_ASSERT (tensor->grad == NULL);
    tensor->grad = tl_dup_tensor (ctx, tensor);
    TL_ASSERT_AS (tensor->grad != nullptr, "tensor != NULL");
}

tl_tensor* tl_conv_1d_small_kern (tl_context* ctx, tl_tensor* filter, tl_tensor* signal, tl_tensor* bias,
                                  tl_tensor* inject_signal, bool apply_tanh, int d0, int output_len)
{
    TL_ASSERT (filter->ne[1] == signal->ne[1]);

    if (bias != nullptr)
    {
        TL_ASSERT (bias->ne[0] == 1);
        TL_ASSERT (bias->ne[2] == 1);
        TL_ASSERT (bias->ne[3] == 1);
        TL_ASSERT (bias->ne[1] == filter->ne[0]);
    }

    // Each output needs d0 * (taps - 1) earlier samples: 100 samples with 3 taps and a dilation of
    // 4 give 92 complete ones.
    const auto OL = signal->ne[0] - d0 * (filter->ne[2] - 1);
    TL_ASSERT (output_len <= OL);
    TL_ASSERT (d0 > 0 && OL > 0);
    const auto realOL = output_len >= 1 ? output_len : OL;

    if (inject_signal != nullptr)
    {
        TL_ASSERT (inject_signal->ne[1] == filter->ne[0]);
        TL_ASSERT (inject_signal->ne[2] == signal->ne[2]);
        TL_ASSERT (inject_signal->ne[3] == 1);
        TL_ASSERT (inject_signal->type == signal->type);
        // The injected signal may be longer than the output, but not shorter.
        TL_ASSERT (inject_signal->ne[0] >= realOL);
    }

    auto* result = tl_new_tensor_3d (ctx, signal->type, realOL, filter->ne[0], signal->ne[2]);
    tl_set_op_params (result, tl_conv_params { 1, 0, d0, apply_tanh, bias != nullptr, inject_signal != nullptr });
    // A null bias or injected signal still takes its slot, and the flags in the parameters tell
    // which are present.
    return tl_record (ctx, result, TL_OP_CONV_1D_SMALL_KERN, { filter, signal, bias, inject_signal });
}

tl_tensor* tl_conv_1d_small_kern_back_input (tl_context* ctx, tl_tensor* filter, tl_tensor* gradient, int s0, int p0,
                                             int d0)
{
    TL_ASSERT (filter->ne[0] == gradient->ne[1]);
    const auto params = makeBackParams (s0, p0, d0);
    // Undoes the shortening of the forward step: 92 samples give 92 + 4 * 2 = 100 again. If the
    // output was trimmed to 50, the result has 58.
    const auto length = gradient->ne[0] + d0 * (filter->ne[2] - 1);
    auto* result = tl_new_tensor_3d (ctx, gradient->type, length, filter->ne[1], gradient->ne[2]);
    return tl_record (ctx, tl_with_params (result, params), TL_OP_CONV_1D_SMALL_KERN_BACK_INPUT, { filter, gradient },
                      false);
}

tl_tensor* tl_conv_1d_small_kern_back_filter (tl_context* ctx, tl_tensor* signal, tl_tensor* gradient, int nk, int s0,
                                              int p0, int d0)
{
    TL_ASSERT (signal->ne[2] == gradient->ne[2]);
    const auto params = makeBackParams (s0, p0, d0);
    // The tap count has to be passed in, because a trimmed gradient no longer reveals it through
    // its length.
    auto* result = tl_new_tensor_3d (ctx, gradient->type, gradient->ne[1], signal->ne[1], nk);
    return tl_record (ctx, tl_with_params (result, params), TL_OP_CONV_1D_SMALL_KERN_BACK_FILTER, { signal, gradient },
                      false);
}

tl_tensor* tl_conv_1d_small_kern_back_bias (tl_context* ctx, tl_tensor* gradient)
{
    // One value per output channel, whatever the length and batch size, in the shape that the
    // forward step demands of a bias.
    auto* result = tl_new_tensor_3d (ctx, gradient->type, 1, gradient->ne[1], 1);
    return tl_record (ctx, result, TL_OP_CONV_1D_SMALL_KERN_BACK_BIAS, { gradient }, false);
}

tl_tensor* tl_add_and_trim (tl_context* ctx, tl_tensor* a, tl_tensor* b, std::uint64_t output_len)
{
    TL_ASSERT (a->ne[1] == b->ne[1]);
    TL_ASSERT (a->ne[2] == b->ne[2]);
    TL_ASSERT (a->ne[3] == b->ne[3]);
    // Compares the unsigned length with the signed extents by value, without converting either.
    TL_ASSERT_AS (std::cmp_less_equal (output_len, a->ne[0]), "output_len <= a->ne[0]");
    TL_ASSERT_AS (std::cmp_less_equal (output_len, b->ne[0]), "output_len <= b->ne[0]");

    auto ne = a->ne;
    ne[0] = static_cast<std::int64_t> (output_len);
    return tl_record (ctx, tl_new_tensor (ctx, a->type, a->n_dims, ne.data()), TL_OP_ADD_AND_TRIM, { a, b });
}

tl_tensor* tl_add_and_tanh (tl_context* ctx, tl_tensor* a, tl_tensor* b)
{
    TL_ASSERT (tl_are_same_shape (a, b));
    return tl_record_like_first (ctx, TL_OP_ADD_AND_TANH, { a, b });
}

tl_tensor* tl_add_and_tanh_back (tl_context* ctx, tl_tensor* y, tl_tensor* gradient)
{
    // The derivative of tanh is 1 - y * y, so the output is enough and the sum before it is not
    // needed.
    return tl_record (ctx, tl_dup_tensor (ctx, y), TL_OP_ADD_AND_TANH_BACK, { y, gradient }, false);
}

tl_tensor* tl_special_adam_step (tl_context* ctx, tl_tensor* param, tl_tensor* gradient)
{
    // State is in single precision whatever the parameter's type, and has the parameter's shape.
    const auto newState = [&]
    {
        auto* tensor = tl_new_tensor (ctx, TL_TYPE_F32, param->n_dims, param->ne.data());
        TL_ASSERT (tensor != NULL);
        return tensor;
    };

    // A view, so that the result of the step lands in the parameter's own data.
    auto* step = tl_view_tensor (ctx, param);
    // Defaults for a first update, which stand until tl_set_adam_params replaces them.
    tl_set_op_params (step, makeAdamParams (TL_ADAM_LEARNING_RATE, TL_ADAM_BETA1, TL_ADAM_BETA2, TL_ADAM_EPS, 1, 1));
    return tl_record (ctx, step, TL_OP_SPECIAL_ADAM_STEP,
                      { param, gradient, newState(), newState(), param->type != TL_TYPE_F32 ? newState() : nullptr },
                      false);
}

void tl_build_adam_steps (tl_context* ctx, tl_graph* graph)
{
    for (auto* node : tl_graph_nodes (graph))
    {
        if (! node->is_param)
            continue;

        TL_ASSERT (graph->n_nodes < TL_MAX_NODES);
        // Appending places each step behind the nodes already there, including those that compute
        // its gradient. The gradient must exist by now.
        graph->nodes[graph->n_nodes++] = tl_special_adam_step (ctx, node, node->grad);
    }
}

void tl_set_adam_params (tl_graph* graph, float lr, float lr_factor, float beta1, float beta2, float eps,
                         std::int64_t t, float gradient_scale)
{
    // Computed once and shared by all steps, so every parameter is updated with the same rate and
    // the same t.
    const auto params = makeAdamParams (lr * lr_factor, beta1, beta2, eps, t, gradient_scale);

    for (auto* node : tl_graph_nodes (graph))
        if (node->op == TL_OP_SPECIAL_ADAM_STEP)
            tl_set_op_params (node, params);
}
