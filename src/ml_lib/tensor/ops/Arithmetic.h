#pragma once

#include "ml_lib/tensor/core/Context.h"

/** The parameters of ACC and SET: a window of the first source, in bytes. */
struct tl_window_params
{
    std::int32_t nb1, nb2, nb3, offset;
    std::int32_t inplace;
    std::int32_t zero; ///< ACC only: the first source counts as zero and is not read
};

/** b is tiled over a (for a product: whole rows of b), unless either has a gradient. */
tl_tensor* tl_add (tl_context* ctx, tl_tensor* a, tl_tensor* b);
tl_tensor* tl_mul (tl_context* ctx, tl_tensor* a, tl_tensor* b);

/** Both have one shape. */
tl_tensor* tl_sub (tl_context* ctx, tl_tensor* a, tl_tensor* b);
tl_tensor* tl_div (tl_context* ctx, tl_tensor* a, tl_tensor* b);

/** b is a scalar. */
tl_tensor* tl_add1 (tl_context* ctx, tl_tensor* a, tl_tensor* b);
tl_tensor* tl_scale (tl_context* ctx, tl_tensor* a, tl_tensor* b);
tl_tensor* tl_scale_inplace (tl_context* ctx, tl_tensor* a, tl_tensor* b);

/** a with b added to each row from a byte offset on. The strides must be those of a; zero takes a as all zeros. */
tl_tensor* tl_acc (tl_context* ctx, tl_tensor* a, tl_tensor* b, std::size_t nb1, std::size_t nb2, std::size_t nb3,
                   std::size_t offset, bool zero);

/** a with b written over the window that has these strides and this byte offset. */
tl_tensor* tl_set (tl_context* ctx, tl_tensor* a, tl_tensor* b, std::size_t nb1, std::size_t nb2, std::size_t nb3,
                   std::size_t offset);

// A function of each element.
tl_tensor* tl_sqr (tl_context* ctx, tl_tensor* a);
tl_tensor* tl_sqrt (tl_context* ctx, tl_tensor* a);
tl_tensor* tl_log (tl_context* ctx, tl_tensor* a);
tl_tensor* tl_unary (tl_context* ctx, tl_tensor* a, tl_unary_op function);
tl_tensor* tl_step (tl_context* ctx, tl_tensor* a);
tl_tensor* tl_neg (tl_context* ctx, tl_tensor* a);
tl_tensor* tl_sgn (tl_context* ctx, tl_tensor* a);
