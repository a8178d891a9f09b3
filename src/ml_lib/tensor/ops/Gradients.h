#pragma once

#include "ml_lib/tensor/core/Context.h"

// The operations that the backward pass needs for the rules of others.

/** The parameters of ROPE and ROPE_BACK. */
struct tl_rope_params
{
    std::int32_t unused, n_dims, mode, n_ctx;
    float freq_base, freq_scale, xpos_base;
    std::int32_t xpos_down;
};

/** Element (i, j) is the sum over k of a (i, k) b (j, k); a is tiled over dimensions 2 and 3 of b. */
tl_tensor* tl_out_prod (tl_context* ctx, tl_tensor* a, tl_tensor* b);

/** a is the forward input, and b the gradient of the forward output. */
tl_tensor* tl_silu_back (tl_context* ctx, tl_tensor* a, tl_tensor* b);
tl_tensor* tl_rms_norm_back (tl_context* ctx, tl_tensor* a, tl_tensor* b, float eps);

/** a is the gradient of the forward output b. */
tl_tensor* tl_soft_max_back (tl_context* ctx, tl_tensor* a, tl_tensor* b);

/** Clears the elements of row j that lie beyond column n_past + j. */
tl_tensor* tl_diag_mask_zero (tl_context* ctx, tl_tensor* a, int n_past);

/** Adds each row of a to the row that b names, in a matrix of zeros with the shape of c. */
tl_tensor* tl_get_rows_back (tl_context* ctx, tl_tensor* a, tl_tensor* b, const tl_tensor* c);

/** Rotates pairs of elements by angles that grow with the positions b; the second rotates back. */
tl_tensor* tl_rope (tl_context* ctx, tl_tensor* a, tl_tensor* b, int n_dims, int mode, int n_ctx, float freq_base,
                    float freq_scale, float xpos_base, bool xpos_down);
tl_tensor* tl_rope_back (tl_context* ctx, tl_tensor* a, tl_tensor* b, int n_dims, int mode, int n_ctx, float freq_base,
                         float freq_scale, float xpos_base, bool xpos_down);

/** a holds the logits, b the targets, and c the gradient of the loss. */
tl_tensor* tl_cross_entropy_loss_back (tl_context* ctx, tl_tensor* a, tl_tensor* b, tl_tensor* c);

/** One vector with the gradients of q, k and v, each without row padding and rounded up to four elements. */
tl_tensor* tl_flash_attn_back (tl_context* ctx, tl_tensor* q, tl_tensor* k, tl_tensor* v, tl_tensor* d, bool masked);
