/*
 * Builds graph nodes for attention, a feed-forward step, position biases and the cutting of images
 * into windows. Each function checks how its operands fit, derives the result's shape and records
 * the node, leaving the computation for later. tl_win_part and tl_win_unpart count windows with
 * the same helper, so the second accepts what the first produced.
 */
#include "ml_lib/tensor/ops/Attention.h"

#include "ml_lib/tensor/ops/Recording.h"

namespace
{
// Rounds up, so a partly filled window at the edge counts: length 64 with w 14 gives 77 / 14 = 5.
int windowsAlong (std::int64_t length, int w)
{
    TL_ASSERT (w > 0);
    return static_cast<int> ((length + w - 1) / w);
}
} // namespace

tl_tensor* tl_flash_attn (tl_context* ctx, tl_tensor* q, tl_tensor* k, tl_tensor* v, bool masked)
{
    TL_ASSERT (tl_can_mul_mat (k, q));
    TL_ASSERT (k->type == q->type && v->type == q->type);
    TL_ASSERT (v->ne[0] == k->ne[1] && k->ne[3] == q->ne[3] && v->ne[3] == q->ne[3]);
    return tl_with_params (tl_record_shaped (ctx, TL_OP_FLASH_ATTN, q->ne, { q, k, v }), std::int32_t { masked });
}

tl_tensor* tl_flash_ff (tl_context* ctx, tl_tensor* a, tl_tensor* b0, tl_tensor* b1, tl_tensor* c0, tl_tensor* c1)
{
    TL_ASSERT (tl_can_mul_mat (b0, a));
    return tl_record_shaped (ctx, TL_OP_FLASH_FF, a->ne, { a, b0, b1, c0, c1 });
}

tl_tensor* tl_alibi (tl_context* ctx, tl_tensor* a, int n_head, float max_bias)
{
    return tl_with_params (tl_record_shaped (ctx, TL_OP_ALIBI, a->ne, { a }), tl_alibi_params { 0, n_head, max_bias });
}

tl_tensor* tl_win_part (tl_context* ctx, tl_tensor* a, int w)
{
    TL_ASSERT (a->ne[3] == 1);
    const tl_win_part_params p { windowsAlong (a->ne[1], w), windowsAlong (a->ne[2], w), w };
    return tl_with_params (tl_record_shaped (ctx, TL_OP_WIN_PART, { a->ne[0], w, w, p.nep0 * p.nep1 }, { a }), p);
}

tl_tensor* tl_win_unpart (tl_context* ctx, tl_tensor* a, int width, int height, int w)
{
    // The caller must pass the original size, since it can't be recovered from a: with w 14,
    // widths 57 to 70 all give five windows.
    TL_ASSERT (a->ne[1] == w && a->ne[2] == w && a->ne[3] == windowsAlong (width, w) * windowsAlong (height, w));
    return tl_with_params (tl_record_shaped (ctx, TL_OP_WIN_UNPART, { a->ne[0], width, height, 1 }, { a }), w);
}

tl_tensor* tl_get_rel_pos (tl_context* ctx, tl_tensor* a, int queries, int keys)
{
    // Distances run from -(queries - 1) to keys - 1, so 4 queries and 4 keys need 7 rows.
    TL_ASSERT (a->ne[1] >= queries + keys - 1);
    return tl_record_shaped (ctx, TL_OP_GET_REL_POS, { a->ne[0], keys, queries, 1 }, { a }, TL_TYPE_F16);
}

tl_tensor* tl_add_rel_pos (tl_context* ctx, tl_tensor* a, tl_tensor* rel_h, tl_tensor* rel_w, bool in_place)
{
    TL_ASSERT (tl_are_same_shape (rel_h, rel_w));
    // Each row of rel_h stands for a square block as wide as that row: rel_h [4, 6] needs 24 * 4 =
    // 96 elements in a, six blocks of 4 by 4.
    TL_ASSERT (tl_nelements (a) == tl_nelements (rel_h) * rel_h->ne[0]);
    auto* result = in_place ? tl_view_tensor (ctx, a) : tl_dup_tensor (ctx, a);
    return tl_with_params (tl_record (ctx, result, TL_OP_ADD_REL_POS, { a, rel_h, rel_w }), std::int32_t { in_place });
}
