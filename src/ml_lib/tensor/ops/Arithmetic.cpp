/*
 * Builds graph nodes for elementwise arithmetic. Each function checks its operands' shapes where
 * there is something to check, records an operation with its sources and returns the result
 * tensor; no element is computed here. Results take the form of the first operand, except that
 * tl_scale_inplace records onto a view of it. ACC, SET and UNARY nodes also get parameters,
 * attached once the node exists.
 */
#include "ml_lib/tensor/ops/Arithmetic.h"

#include "ml_lib/tensor/ops/Recording.h"

namespace
{
// Tiling is allowed only while no gradient is involved: b [4, 1] goes with a [4, 3] in tl_add, but
// fails here as soon as either has a gradient.
void requireSameShapeForGradient (const tl_tensor* a, const tl_tensor* b)
{
    if (tl_any_grad ({ a, b }))
        TL_ASSERT (tl_are_same_shape (a, b));
}

void requireScalarOperand (const tl_tensor* a, const tl_tensor* b)
{
    // Comes before b is passed on, so a missing scalar is reported with this text.
    TL_ASSERT_AS (b != nullptr, "tensor != NULL");
    TL_ASSERT (tl_is_scalar (b));
    TL_ASSERT (tl_is_padded_1d (a));
}

tl_window_params makeWindow (std::size_t nb1, std::size_t nb2, std::size_t nb3, std::size_t offset, bool zero)
{
    // Braced initialisation refuses to narrow a size_t implicitly, hence the cast. Each stride and
    // the offset must fit in a signed 32-bit integer.
    const auto word = [] (std::size_t bytes) { return static_cast<std::int32_t> (bytes); };
    return { word (nb1), word (nb2), word (nb3), word (offset), false, zero };
}
} // namespace

tl_tensor* tl_add (tl_context* ctx, tl_tensor* a, tl_tensor* b)
{
    TL_ASSERT (tl_can_repeat (b, a));
    requireSameShapeForGradient (a, b);
    return tl_record_like_first (ctx, TL_OP_ADD, { a, b });
}

tl_tensor* tl_mul (tl_context* ctx, tl_tensor* a, tl_tensor* b)
{
    // Stricter than the check in tl_add: b [4, 1] fits a [4, 3], but b [1, 3] does not, because
    // its rows would have to be stretched.
    TL_ASSERT (tl_can_repeat_rows (b, a));
    requireSameShapeForGradient (a, b);
    return tl_record_like_first (ctx, TL_OP_MUL, { a, b });
}

tl_tensor* tl_sub (tl_context* ctx, tl_tensor* a, tl_tensor* b)
{
    TL_ASSERT (tl_are_same_shape (a, b));
    return tl_record_like_first (ctx, TL_OP_SUB, { a, b });
}

tl_tensor* tl_div (tl_context* ctx, tl_tensor* a, tl_tensor* b)
{
    TL_ASSERT (tl_are_same_shape (a, b));
    return tl_record_like_first (ctx, TL_OP_DIV, { a, b });
}

tl_tensor* tl_add1 (tl_context* ctx, tl_tensor* a, tl_tensor* b)
{
    requireScalarOperand (a, b);
    return tl_record_like_first (ctx, TL_OP_ADD1, { a, b });
}

tl_tensor* tl_scale (tl_context* ctx, tl_tensor* a, tl_tensor* b)
{
    requireScalarOperand (a, b);
    return tl_record_like_first (ctx, TL_OP_SCALE, { a, b });
}

tl_tensor* tl_scale_inplace (tl_context* ctx, tl_tensor* a, tl_tensor* b)
{
    requireScalarOperand (a, b);
    // The result is a view of a, so computing this node overwrites a; whatever needs the old
    // values must be computed earlier.
    return tl_record (ctx, tl_view_tensor (ctx, a), TL_OP_SCALE, { a, b });
}

tl_tensor* tl_acc (tl_context* ctx, tl_tensor* a, tl_tensor* b, std::size_t nb1, std::size_t nb2, std::size_t nb3,
                   std::size_t offset, bool zero)
{
    // With dimensions 1 to 3 checked equal below, this means that b's rows are no longer than a's.
    // For floats a [8, 3] and b [5, 3], an offset of 12 bytes adds b to columns 3 to 7 of each
    // row.
    TL_ASSERT (tl_nelements (b) <= tl_nelements (a));
    TL_ASSERT (tl_is_contiguous (a));
    TL_ASSERT (a->type == TL_TYPE_F32 || a->type == TL_TYPE_F16);
    TL_ASSERT (b->type == a->type);
    TL_ASSERT (nb1 == a->nb[1]);
    TL_ASSERT (nb2 == a->nb[2]);
    TL_ASSERT (nb3 == a->nb[3]);
    TL_ASSERT (a->ne[1] == b->ne[1]);
    TL_ASSERT (a->ne[2] == b->ne[2]);
    TL_ASSERT (a->ne[3] == b->ne[3]);
    return tl_with_params (tl_record_like_first (ctx, TL_OP_ACC, { a, b }), makeWindow (nb1, nb2, nb3, offset, zero));
}

tl_tensor* tl_set (tl_context* ctx, tl_tensor* a, tl_tensor* b, std::size_t nb1, std::size_t nb2, std::size_t nb3,
                   std::size_t offset)
{
    // Only the sizes are compared, since the strides given by the caller, not a's shape, lay out
    // the window.
    TL_ASSERT (tl_nelements (b) <= tl_nelements (a));
    return tl_with_params (tl_record_like_first (ctx, TL_OP_SET, { a, b }), makeWindow (nb1, nb2, nb3, offset, false));
}

tl_tensor* tl_sqr (tl_context* ctx, tl_tensor* a)
{
    return tl_record_like_first (ctx, TL_OP_SQR, { a });
}

tl_tensor* tl_sqrt (tl_context* ctx, tl_tensor* a)
{
    return tl_record_like_first (ctx, TL_OP_SQRT, { a });
}

tl_tensor* tl_log (tl_context* ctx, tl_tensor* a)
{
    return tl_record_like_first (ctx, TL_OP_LOG, { a });
}

tl_tensor* tl_unary (tl_context* ctx, tl_tensor* a, tl_unary_op function)
{
    // One operation code serves all these functions; the stored value tells them apart when the
    // node is computed.
    return tl_with_params (tl_record_like_first (ctx, TL_OP_UNARY, { a }), function);
}

tl_tensor* tl_step (tl_context* ctx, tl_tensor* a)
{
    return tl_unary (ctx, a, TL_UNARY_OP_STEP);
}

tl_tensor* tl_neg (tl_context* ctx, tl_tensor* a)
{
    return tl_unary (ctx, a, TL_UNARY_OP_NEG);
}

tl_tensor* tl_sgn (tl_context* ctx, tl_tensor* a)
{
    return tl_unary (ctx, a, TL_UNARY_OP_SGN);
}
