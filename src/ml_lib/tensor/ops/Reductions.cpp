/*
 * Records nodes that reduce a tensor to one value or one per row, and nodes that normalise it in
 * its own shape. The checks run before anything is recorded.
 */
#include "ml_lib/tensor/ops/Reductions.h"

#include "ml_lib/tensor/ops/Recording.h"

namespace
{
tl_tensor* newValuePerRow (tl_context* ctx, tl_type type, const tl_tensor* a)
{
    // Only dimension 0 collapses: 8, 4, 2 becomes 1, 4, 2, with the same number of dimensions.
    const tl_extents ne { 1, a->ne[1], a->ne[2], a->ne[3] };
    return tl_new_tensor (ctx, type, a->n_dims, ne.data());
}
} // namespace

tl_tensor* tl_sum (tl_context* ctx, tl_tensor* a)
{
    return tl_record (ctx, tl_new_tensor_1d (ctx, a->type, 1), TL_OP_SUM, { a });
}

tl_tensor* tl_sum_rows (tl_context* ctx, tl_tensor* a)
{
    return tl_record (ctx, newValuePerRow (ctx, a->type, a), TL_OP_SUM_ROWS, { a });
}

tl_tensor* tl_mean (tl_context* ctx, tl_tensor* a)
{
    // Refused while the graph is built, before a node that would need a gradient exists.
    if (a->grad != nullptr)
        TL_UNSUPPORTED();

    return tl_record (ctx, newValuePerRow (ctx, TL_TYPE_F32, a), TL_OP_MEAN, { a });
}

tl_tensor* tl_argmax (tl_context* ctx, tl_tensor* a)
{
    TL_ASSERT (tl_is_matrix (a));
    // The explicit false overrides the sources: an integer index has no gradient even when a has
    // one.
    return tl_record (ctx, tl_new_tensor_1d (ctx, TL_TYPE_I32, a->ne[1]), TL_OP_ARGMAX, { a }, false);
}

tl_tensor* tl_norm (tl_context* ctx, tl_tensor* a, float eps)
{
    return tl_with_params (tl_record_like_first (ctx, TL_OP_NORM, { a }), eps);
}

tl_tensor* tl_rms_norm (tl_context* ctx, tl_tensor* a, float eps)
{
    return tl_with_params (tl_record_like_first (ctx, TL_OP_RMS_NORM, { a }), eps);
}

tl_tensor* tl_group_norm (tl_context* ctx, tl_tensor* a, int n_groups)
{
    TL_ASSERT (n_groups > 0);
    return tl_with_params (tl_record_like_first (ctx, TL_OP_GROUP_NORM, { a }), n_groups);
}
