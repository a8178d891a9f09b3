#pragma once

#include "ml_lib/tensor/core/Context.h"

/** A scalar. */
tl_tensor* tl_sum (tl_context* ctx, tl_tensor* a);

/** One value for each row. The mean and the index of the maximum (of a matrix's rows) have no gradient. */
tl_tensor* tl_sum_rows (tl_context* ctx, tl_tensor* a);
tl_tensor* tl_mean (tl_context* ctx, tl_tensor* a);
tl_tensor* tl_argmax (tl_context* ctx, tl_tensor* a);

/** Each row brought to a mean of 0 and a variance of 1, or to a mean square of 1. */
tl_tensor* tl_norm (tl_context* ctx, tl_tensor* a, float eps);
tl_tensor* tl_rms_norm (tl_context* ctx, tl_tensor* a, float eps);

/** Normalises groups of planes along dimension 2. */
tl_tensor* tl_group_norm (tl_context* ctx, tl_tensor* a, int n_groups);
