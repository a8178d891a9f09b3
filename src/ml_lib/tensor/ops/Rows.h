#pragma once

#include "ml_lib/tensor/core/Context.h"

struct tl_clamp_params
{
    float min, max;
};

/** Element (i, j) is the dot product of row i of a and row j of b. Each plane of a serves a run of b's planes. */
tl_tensor* tl_mul_mat (tl_context* ctx, tl_tensor* a, tl_tensor* b);

/** The rows of the matrix a that the integers of b name, as floats. */
tl_tensor* tl_get_rows (tl_context* ctx, tl_tensor* a, tl_tensor* b);

/** A diagonal matrix for each plane of a, which has one row. */
tl_tensor* tl_diag (tl_context* ctx, tl_tensor* a);

/** Sets the elements of row j that lie beyond column n_past + j to minus infinity. */
tl_tensor* tl_diag_mask_inf (tl_context* ctx, tl_tensor* a, int n_past);

tl_tensor* tl_clamp (tl_context* ctx, tl_tensor* a, float min, float max);
tl_tensor* tl_soft_max (tl_context* ctx, tl_tensor* a);

/** The mean over the rows of the cross entropy between the targets b and the soft-max of the logits a. */
tl_tensor* tl_cross_entropy_loss (tl_context* ctx, tl_tensor* a, tl_tensor* b);
