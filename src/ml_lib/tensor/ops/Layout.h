#pragma once

#include "ml_lib/tensor/core/Context.h"

// Views: they share the data of a. Offsets and strides are in bytes.
tl_tensor* tl_view_impl (tl_context* ctx, tl_tensor* a, int n_dims, const std::int64_t* ne, std::size_t offset);
tl_tensor* tl_view_1d (tl_context* ctx, tl_tensor* a, std::int64_t ne0, std::size_t offset);
tl_tensor* tl_view_4d (tl_context* ctx, tl_tensor* a, std::int64_t ne0, std::int64_t ne1, std::int64_t ne2,
                       std::int64_t ne3, std::size_t nb1, std::size_t nb2, std::size_t nb3, std::size_t offset);
tl_tensor* tl_transpose (tl_context* ctx, tl_tensor* a);

/** Dimension i of a becomes dimension axis i of the view. */
tl_tensor* tl_permute (tl_context* ctx, tl_tensor* a, int axis0, int axis1, int axis2, int axis3);

/** A view of a in another shape. The rows must keep their length, or be free of padding before and after. */
tl_tensor* tl_reshape (tl_context* ctx, tl_tensor* a, const tl_tensor* b);
tl_tensor* tl_reshape_4d (tl_context* ctx, tl_tensor* a, std::int64_t ne0, std::int64_t ne1, std::int64_t ne2,
                          std::int64_t ne3);

/** Contiguous copies. */
tl_tensor* tl_dup (tl_context* ctx, tl_tensor* a);
tl_tensor* tl_cont (tl_context* ctx, tl_tensor* a);

/** Copies a into b in logical order, converting the type. The result is a view of b. */
tl_tensor* tl_cpy (tl_context* ctx, tl_tensor* a, tl_tensor* b);

/** a tiled to the shape of b, and the sum of the tiles of a that have the shape of b. */
tl_tensor* tl_repeat (tl_context* ctx, tl_tensor* a, const tl_tensor* b);
tl_tensor* tl_repeat_back (tl_context* ctx, tl_tensor* a, const tl_tensor* b);

/** The planes of a and then those of b, along dimension 2. */
tl_tensor* tl_concat (tl_context* ctx, tl_tensor* a, tl_tensor* b);
