/*
 * Builds the graph nodes that view, reshape, reorder, copy, tile or join tensors. No elements are
 * computed here: each function checks shapes, makes a result tensor and passes it to tl_record,
 * directly or through a helper that also names the result after its source. The view functions
 * write new extents, strides and offsets over the data of a, so their care goes into keeping every
 * element where the new layout expects it.
 */
#include "ml_lib/tensor/ops/Layout.h"

#include "ml_lib/tensor/ops/Recording.h"

#include <algorithm>

namespace
{
tl_tensor* recordNamed (tl_context* ctx, tl_tensor* result, tl_op op, tl_tensor* a, const char* suffix)
{
    return tl_format_name (tl_record (ctx, result, op, { a }), "%s (%s)", a->name, suffix);
}

tl_tensor* reshape (tl_context* ctx, tl_tensor* a, int n_dims, const tl_extents& ne)
{
    // With an unchanged row length, any padding stays between the same rows. Otherwise a must have
    // no padding and the new rows must need none: a packed 8 by 6 tensor may become 16 by 3 only
    // if 16 is its own padded length.
    const bool elementsStayInPlace =
        ne[0] == a->ne[0] || (tl_is_packed (a) && tl_padded_length (ne[0], a->type) == ne[0]);
    TL_ASSERT (elementsStayInPlace);
    return recordNamed (ctx, tl_new_tensor_impl (ctx, a->type, n_dims, ne.data(), a, 0), TL_OP_RESHAPE, a, "reshaped");
}
} // namespace

tl_tensor* tl_view_impl (tl_context* ctx, tl_tensor* a, int n_dims, const std::int64_t* ne, std::size_t offset)
{
    auto* view = tl_new_tensor_impl (ctx, a->type, n_dims, ne, a, offset);
    // The offset is also stored as an operation parameter, in 64 bits whatever the width of
    // size_t.
    return tl_with_params (recordNamed (ctx, view, TL_OP_VIEW, a, "view"), std::uint64_t { offset });
}

tl_tensor* tl_view_1d (tl_context* ctx, tl_tensor* a, std::int64_t ne0, std::size_t offset)
{
    // The address of the parameter serves as an array of one extent.
    return tl_view_impl (ctx, a, 1, &ne0, offset);
}

tl_tensor* tl_view_4d (tl_context* ctx, tl_tensor* a, std::int64_t ne0, std::int64_t ne1, std::int64_t ne2,
                       std::int64_t ne3, std::size_t nb1, std::size_t nb2, std::size_t nb3, std::size_t offset)
{
    // Bounded by where its last element lies: as new padded rows, a window at the end of a might not fit.
    const tl_extents ne { ne0, ne1, ne2, ne3 };
    auto* view = tl_view_tensor (ctx, a);
    TL_ASSERT_AS (view != nullptr, "tensor != NULL");
    view->n_dims = TL_MAX_DIMS;
    view->ne = ne;
    view->nb = { tl_element_size (a), nb1, nb2, nb3 };
    // Added rather than assigned, because the view may already start inside view_src: 64 bytes
    // there plus an offset of 32 gives 96.
    view->view_offs += offset;

    // A null pointer stays null, and view_offs alone then holds the position.
    if (view->data != nullptr)
        view->data = static_cast<std::byte*> (view->data) + offset;

    // The element size counts a whole block, so the product comes before the division: 64 elements
    // in blocks of 32 that take 18 bytes need 36 bytes.
    const std::size_t rowBytes = ne0 * view->nb[0] / tl_block_size (a->type);
    // The last row counts without the gap behind it: 3 rows of 16 bytes at a stride of 64 end at 2
    // * 64 + 16 = 144, not at 192.
    const std::size_t end = view->view_offs + rowBytes + (ne1 - 1) * nb1 + (ne2 - 1) * nb2 + (ne3 - 1) * nb3;
    TL_ASSERT_AS (end <= tl_nbytes (view->view_src),
                  "view_src == NULL || data_size + view_offs <= tl_nbytes(view_src)");
    return tl_with_params (recordNamed (ctx, view, TL_OP_VIEW, a, "view"), std::uint64_t { offset });
}

tl_tensor* tl_transpose (tl_context* ctx, tl_tensor* a)
{
    auto* view = tl_view_tensor (ctx, a);
    TL_ASSERT_AS (view != nullptr, "tensor != NULL");
    std::swap (view->ne[0], view->ne[1]);
    std::swap (view->nb[0], view->nb[1]);
    // A vector with extents 5, 1 becomes 1, 5, which needs a second dimension to be counted.
    view->n_dims = std::max (view->n_dims, 2);
    return recordNamed (ctx, view, TL_OP_TRANSPOSE, a, "transposed");
}

tl_tensor* tl_permute (tl_context* ctx, tl_tensor* a, int axis0, int axis1, int axis2, int axis3)
{
    // Four different axes within range form a permutation, so the loop below sets every extent and
    // stride of the view exactly once.
    TL_ASSERT (axis0 >= 0 && axis0 < TL_MAX_DIMS);
    TL_ASSERT (axis1 >= 0 && axis1 < TL_MAX_DIMS);
    TL_ASSERT (axis2 >= 0 && axis2 < TL_MAX_DIMS);
    TL_ASSERT (axis3 >= 0 && axis3 < TL_MAX_DIMS);
    TL_ASSERT (axis0 != axis1);
    TL_ASSERT (axis0 != axis2);
    TL_ASSERT (axis0 != axis3);
    TL_ASSERT (axis1 != axis2);
    TL_ASSERT (axis1 != axis3);
    TL_ASSERT (axis2 != axis3);

    const std::array axes { axis0, axis1, axis2, axis3 };
    auto* view = tl_with_params (tl_view_tensor (ctx, a), axes);

    // Reads from a and not from the view, whose entries are being overwritten. Extents 8, 4, 2, 1
    // with axes 2, 0, 1, 3 become 4, 2, 8, 1.
    for (int i = 0; i < TL_MAX_DIMS; ++i)
    {
        view->ne[axes[i]] = a->ne[i];
        view->nb[axes[i]] = a->nb[i];

        // Extents of 1 do not raise the count. A vector moved to axis 2 gives three dimensions.
        if (a->ne[i] != 1)
            view->n_dims = std::max (view->n_dims, axes[i] + 1);
    }

    return recordNamed (ctx, view, TL_OP_PERMUTE, a, "permuted");
}

tl_tensor* tl_reshape (tl_context* ctx, tl_tensor* a, const tl_tensor* b)
{
    TL_ASSERT (tl_is_contiguous (a));
    TL_ASSERT (tl_nelements (a) == tl_nelements (b));
    return reshape (ctx, a, b->n_dims, b->ne);
}

tl_tensor* tl_reshape_4d (tl_context* ctx, tl_tensor* a, std::int64_t ne0, std::int64_t ne1, std::int64_t ne2,
                          std::int64_t ne3)
{
    TL_ASSERT (tl_is_contiguous (a));
    TL_ASSERT_AS (tl_nelements (a) == ne0 * ne1 * ne2 * ne3, "tl_nelements(a) == ne0*ne1*ne2*ne3");
    return reshape (ctx, a, TL_MAX_DIMS, { ne0, ne1, ne2, ne3 });
}

tl_tensor* tl_dup (tl_context* ctx, tl_tensor* a)
{
    return tl_record_like_first (ctx, TL_OP_DUP, { a });
}

tl_tensor* tl_cont (tl_context* ctx, tl_tensor* a)
{
    return recordNamed (ctx, tl_dup_tensor (ctx, a), TL_OP_CONT, a, "cont");
}

tl_tensor* tl_cpy (tl_context* ctx, tl_tensor* a, tl_tensor* b)
{
    TL_ASSERT (tl_nelements (a) == tl_nelements (b));
    // Since the result is a view of b, b is a source too, and a gradient on either one gives the
    // node a gradient.
    return tl_record (ctx, tl_view_tensor (ctx, b), TL_OP_CPY, { a, b });
}

tl_tensor* tl_repeat (tl_context* ctx, tl_tensor* a, const tl_tensor* b)
{
    TL_ASSERT (tl_can_repeat (a, b));
    // b lends only its shape. It is not a source, so its gradient plays no part.
    return tl_record (ctx, tl_new_tensor (ctx, a->type, b->n_dims, b->ne.data()), TL_OP_REPEAT, { a });
}

tl_tensor* tl_repeat_back (tl_context* ctx, tl_tensor* a, const tl_tensor* b)
{
    TL_ASSERT (tl_can_repeat (b, a));

    // With equal shapes there is a single tile and nothing to sum. The caller then gets a itself,
    // not a new node.
    if (tl_are_same_shape (a, b) && a->grad == nullptr)
        return a;

    return tl_record (ctx, tl_new_tensor (ctx, a->type, b->n_dims, b->ne.data()), TL_OP_REPEAT_BACK, { a });
}

tl_tensor* tl_concat (tl_context* ctx, tl_tensor* a, tl_tensor* b)
{
    TL_ASSERT (a->ne[0] == b->ne[0] && a->ne[1] == b->ne[1] && a->ne[3] == b->ne[3]);
    // Extents 8, 4, 2, 1 and 8, 4, 3, 1 give 8, 4, 5, 1.
    const tl_extents ne { a->ne[0], a->ne[1], a->ne[2] + b->ne[2], a->ne[3] };
    return tl_record (ctx, tl_new_tensor (ctx, a->type, TL_MAX_DIMS, ne.data()), TL_OP_CONCAT, { a, b });
}
