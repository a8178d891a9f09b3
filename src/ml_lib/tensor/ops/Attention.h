#pragma once

#include "ml_lib/tensor/core/Context.h"

struct tl_alibi_params
{
    std::int32_t unused, n_head;
    float max_bias;
};

/** The parameters of WIN_PART: the windows across and down, and their size. */
struct tl_win_part_params
{
    std::int32_t nep0, nep1, w;
};

/** For queries q [D, N], keys k [D, M] and transposed values v [M, D]; the heads of k and v are tiled over q's.
    When masked, query i sees the keys up to M - N + i. */
tl_tensor* tl_flash_attn (tl_context* ctx, tl_tensor* q, tl_tensor* k, tl_tensor* v, bool masked);

/** c0 gelu (b0 x + b1) + c1 for each row x of a. The biases are floats, and the rest halves. */
tl_tensor* tl_flash_ff (tl_context* ctx, tl_tensor* a, tl_tensor* b0, tl_tensor* b1, tl_tensor* c0, tl_tensor* c1);

/** Adds to each element its column, times a slope that depends on its head. The result is floats. */
tl_tensor* tl_alibi (tl_context* ctx, tl_tensor* a, int n_head, float max_bias);

/** Cuts an image [channels, width, height] into square windows, filled up with zeros; and joins them again. */
tl_tensor* tl_win_part (tl_context* ctx, tl_tensor* a, int w);
tl_tensor* tl_win_unpart (tl_context* ctx, tl_tensor* a, int width, int height, int w);

/** For each pair of a key's and a query's position, the row of a that stands for their distance. */
tl_tensor* tl_get_rel_pos (tl_context* ctx, tl_tensor* a, int queries, int keys);

/** Takes a as square blocks, one for each row of the others, and adds rel_h along their rows and rel_w down them. */
tl_tensor* tl_add_rel_pos (tl_context* ctx, tl_tensor* a, tl_tensor* rel_h, tl_tensor* rel_w, bool in_place = false);
