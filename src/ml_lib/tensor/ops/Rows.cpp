/*
 * Records matrix products, row lookups, diagonals, masks and the soft-max with its loss. Shapes
 * are checked first; results then either copy the first source's type and shape or get extents of
 * their own in single precision.
 */
#include "ml_lib/tensor/ops/Rows.h"

#include "ml_lib/tensor/ops/Recording.h"

tl_tensor* tl_mul_mat (tl_context* ctx, tl_tensor* a, tl_tensor* b)
{
    TL_ASSERT (tl_can_mul_mat (a, b));
    TL_ASSERT (! tl_is_transposed (a));
    // The product is made of row dot products, so the type of a must provide one.
    TL_ASSERT (tl_get_type_traits (a->type).vec_dot != nullptr);
    // Row length 64 vanishes: 64 by 10 and 64 by 7 give 10 by 7.
    return tl_record_shaped (ctx, TL_OP_MUL_MAT, { a->ne[1], b->ne[1], b->ne[2], b->ne[3] }, { a, b });
}

tl_tensor* tl_get_rows (tl_context* ctx, tl_tensor* a, tl_tensor* b)
{
    TL_ASSERT (tl_is_matrix (a) && b->type == TL_TYPE_I32);
    // The indices are flattened: a 3 by 2 tensor b selects 6 rows.
    return tl_record_shaped (ctx, TL_OP_GET_ROWS, { a->ne[0], tl_nelements (b), 1, 1 }, { a, b });
}

tl_tensor* tl_diag (tl_context* ctx, tl_tensor* a)
{
    TL_ASSERT (a->ne[1] == 1);
    return tl_record_shaped (ctx, TL_OP_DIAG, { a->ne[0], a->ne[0], a->ne[2], a->ne[3] }, { a });
}

tl_tensor* tl_diag_mask_inf (tl_context* ctx, tl_tensor* a, int n_past)
{
    return tl_with_params (tl_record_like_first (ctx, TL_OP_DIAG_MASK_INF, { a }), n_past);
}

tl_tensor* tl_clamp (tl_context* ctx, tl_tensor* a, float min, float max)
{
    return tl_with_params (tl_record_like_first (ctx, TL_OP_CLAMP, { a }), tl_clamp_params { min, max });
}

tl_tensor* tl_soft_max (tl_context* ctx, tl_tensor* a)
{
    return tl_record_like_first (ctx, TL_OP_SOFT_MAX, { a });
}

tl_tensor* tl_cross_entropy_loss (tl_context* ctx, tl_tensor* a, tl_tensor* b)
{
    TL_ASSERT (tl_are_same_shape (a, b));
    return tl_record_shaped (ctx, TL_OP_CROSS_ENTROPY_LOSS, { 1, 1, 1, 1 }, { a, b });
}
