/*
 * Turns new tensors into graph nodes by writing the operation, the sources and, where needed, a
 * gradient tensor into them. The other recording functions make the tensor or decide about the
 * gradient, and end in the tl_record that takes needs_grad.
 */
#include "ml_lib/tensor/ops/Recording.h"

#include <algorithm>

namespace
{
bool hasGradient (const tl_tensor* tensor)
{
    return tensor != nullptr && tensor->grad != nullptr;
}
} // namespace

bool tl_any_grad (std::initializer_list<const tl_tensor*> tensors)
{
    return std::ranges::any_of (tensors, hasGradient);
}

tl_tensor* tl_record (tl_context* ctx, tl_tensor* tensor, tl_op op, std::initializer_list<tl_tensor*> sources,
                      bool needs_grad)
{
    TL_ASSERT (tensor != NULL);
    TL_ASSERT (sources.size() <= tensor->src.size());
    tensor->op = op;
    // Null sources are copied too, so those after an absent optional one keep their slots.
    std::ranges::copy (sources, tensor->src.begin());

    if (needs_grad)
    {
        tensor->grad = tl_dup_tensor (ctx, tensor);
        TL_ASSERT_AS (tensor->grad != nullptr, "tensor != NULL");
    }

    return tensor;
}

tl_tensor* tl_record (tl_context* ctx, tl_tensor* tensor, tl_op op, std::initializer_list<tl_tensor*> sources)
{
    // Decided once, at recording: a gradient given to a source later does not reach this node.
    return tl_record (ctx, tensor, op, sources, std::ranges::any_of (sources, hasGradient));
}

tl_tensor* tl_record_like_first (tl_context* ctx, tl_op op, std::initializer_list<tl_tensor*> sources)
{
    return tl_record (ctx, tl_dup_tensor (ctx, *sources.begin()), op, sources);
}

tl_tensor* tl_record_shaped (tl_context* ctx, tl_op op, const tl_extents& ne, std::initializer_list<tl_tensor*> sources,
                             tl_type type)
{
    int n_dims = TL_MAX_DIMS;

    // Extents 5, 3, 1, 1 count as two dimensions, and 1, 1, 1, 1 as one.
    while (n_dims > 1 && ne[n_dims - 1] == 1)
        --n_dims;

    return tl_record (ctx, tl_new_tensor (ctx, type, n_dims, ne.data()), op, sources);
}
