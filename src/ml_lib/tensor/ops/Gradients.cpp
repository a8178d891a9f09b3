/*
 * Builds graph nodes for gradient steps, together with the rotation by position that has its own
 * reverse. Operands are checked first, then a result is created and the node recorded. Where the
 * sources should not all decide whether the result has a gradient, the last argument of tl_record
 * settles it: some nodes look at a alone, others take none.
 */
#include "ml_lib/tensor/ops/Gradients.h"

#include "ml_lib/tensor/ops/Recording.h"

#include <algorithm>

namespace
{
// Requires one integer position for each index along dimension 2 of a: a [64, 8, 10] needs ten.
void requirePositions (const tl_tensor* a, const tl_tensor* b)
{
    TL_ASSERT (tl_is_vector (b));
    TL_ASSERT (b->type == TL_TYPE_I32);
    TL_ASSERT (a->ne[2] == b->ne[0]);
}
} // namespace

tl_tensor* tl_out_prod (tl_context* ctx, tl_tensor* a, tl_tensor* b)
{
    TL_ASSERT (tl_can_out_prod (a, b));
    TL_ASSERT (! tl_is_transposed (a));
    // Dimension 1 is the one summed over, so it vanishes: a [4, 3] and b [5, 3] give [4, 5].
    const tl_extents ne { a->ne[0], b->ne[0], b->ne[2], b->ne[3] };
    // At least two dimensions, since the product of two vectors is a matrix.
    auto* result = tl_new_tensor (ctx, TL_TYPE_F32, std::max ({ a->n_dims, b->n_dims, 2 }), ne.data());
    return tl_record (ctx, result, TL_OP_OUT_PROD, { a, b });
}

tl_tensor* tl_silu_back (tl_context* ctx, tl_tensor* a, tl_tensor* b)
{
    return tl_record_like_first (ctx, TL_OP_SILU_BACK, { a, b });
}

tl_tensor* tl_rms_norm_back (tl_context* ctx, tl_tensor* a, tl_tensor* b, float eps)
{
    // Only a, the forward input, decides about the gradient; one on b alone has no effect.
    return tl_with_params (tl_record (ctx, tl_dup_tensor (ctx, a), TL_OP_RMS_NORM_BACK, { a, b }, tl_any_grad ({ a })),
                           eps);
}

tl_tensor* tl_soft_max_back (tl_context* ctx, tl_tensor* a, tl_tensor* b)
{
    return tl_record_like_first (ctx, TL_OP_SOFT_MAX_BACK, { a, b });
}

tl_tensor* tl_diag_mask_zero (tl_context* ctx, tl_tensor* a, int n_past)
{
    return tl_with_params (tl_record_like_first (ctx, TL_OP_DIAG_MASK_ZERO, { a }), n_past);
}

tl_tensor* tl_get_rows_back (tl_context* ctx, tl_tensor* a, tl_tensor* b, const tl_tensor* c)
{
    TL_ASSERT (tl_is_matrix (a) && tl_is_vector (b) && b->type == TL_TYPE_I32);
    TL_ASSERT (tl_is_matrix (c) && (a->ne[0] == c->ne[0]));
    // c lends only its shape and is not recorded as a source, so the node does not depend on its
    // values.
    return tl_record (ctx, tl_new_tensor_2d (ctx, c->ne[0], c->ne[1]), TL_OP_GET_ROWS_BACK, { a, b });
}

tl_tensor* tl_rope (tl_context* ctx, tl_tensor* a, tl_tensor* b, int n_dims, int mode, int n_ctx, float freq_base,
                    float freq_scale, float xpos_base, bool xpos_down)
{
    requirePositions (a, b);
    // The positions in b are integers, so a alone decides whether the result has a gradient.
    return tl_with_params (tl_record (ctx, tl_dup_tensor (ctx, a), TL_OP_ROPE, { a, b }, tl_any_grad ({ a })),
                           tl_rope_params { 0, n_dims, mode, n_ctx, freq_base, freq_scale, xpos_base, xpos_down });
}

tl_tensor* tl_rope_back (tl_context* ctx, tl_tensor* a, tl_tensor* b, int n_dims, int mode, int n_ctx, float freq_base,
                         float freq_scale, float xpos_base, bool xpos_down)
{
    requirePositions (a, b);
    // The text is a non-null pointer and so counts as true; it only adds a message to the
    // assertion. Any mode with bit 4 set is refused, such as 5, while 1 passes.
    TL_ASSERT ((mode & 4) == 0 && "tl_rope_back() has no block mode");
    return tl_with_params (tl_record (ctx, tl_dup_tensor (ctx, a), TL_OP_ROPE_BACK, { a, b }, false),
                           tl_rope_params { 0, n_dims, mode, n_ctx, freq_base, freq_scale, xpos_base, xpos_down });
}

tl_tensor* tl_cross_entropy_loss_back (tl_context* ctx, tl_tensor* a, tl_tensor* b, tl_tensor* c)
{
    TL_ASSERT (tl_are_same_shape (a, b));
    TL_ASSERT (tl_is_scalar (c));
    return tl_record (ctx, tl_dup_tensor (ctx, a), TL_OP_CROSS_ENTROPY_LOSS_BACK, { a, b, c }, false);
}

tl_tensor* tl_flash_attn_back (tl_context* ctx, tl_tensor* q, tl_tensor* k, tl_tensor* v, tl_tensor* d, bool masked)
{
    const auto D = q->ne[0], N = q->ne[1], M = k->ne[1];
    const auto ne2 = q->ne[2], ne3 = q->ne[3], kvne2 = k->ne[2];

    TL_ASSERT (tl_can_mul_mat (k, q));
    TL_ASSERT (v->ne[0] == M);
    // v is transposed against k: its rows run over the M keys, and its columns over the D
    // elements.
    TL_ASSERT (v->ne[1] == D);
    TL_ASSERT (d->ne[0] == D);
    TL_ASSERT (d->ne[1] == N);
    TL_ASSERT (k->ne[3] == ne3);
    TL_ASSERT (v->ne[2] == kvne2);
    TL_ASSERT (v->ne[3] == ne3);
    TL_ASSERT (d->ne[2] == ne2);
    TL_ASSERT (d->ne[3] == ne3);

    std::int64_t length = 0;

    // Each part is rounded up by itself, so the next starts on a boundary. With 6, 9 and 9
    // elements the parts take 8, 12 and 12: k starts at 8, v at 20, and the length is 32. d adds
    // nothing.
    for (const auto* operand : { q, k, v })
        length += tl_padded_length (tl_nelements (operand), TL_TYPE_F32);

    // Three shapes can't share one tensor, so the result is flat. Code that takes it apart must
    // use the same order and rounding.
    auto* result =
        tl_record (ctx, tl_new_tensor_1d (ctx, TL_TYPE_F32, length), TL_OP_FLASH_ATTN_BACK, { q, k, v, d }, false);
    return tl_with_params (result, std::int32_t { masked });
}
