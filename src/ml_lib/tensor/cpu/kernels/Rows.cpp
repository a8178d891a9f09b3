/*
 * Gathers rows by index, adds rows back to where they came from, and builds, masks or clamps rows.
 * The two index kernels share one checked lookup and do not split their work, while the others
 * divide the node's rows so that each task writes only its own. getRowsBack and maskAboveDiagonal
 * need their init pass to finish first, because the compute pass builds on what it leaves in the
 * node.
 */
#include "ml_lib/tensor/cpu/kernels/Rows.h"

#include "ml_lib/tensor/cpu/kernels/KernelSupport.h"
#include "ml_lib/tensor/ops/Rows.h"

#include <cmath>

namespace tl_kernels
{
namespace
{
/** The row of a matrix that entry i of a list names. */
RowIndex rowNamedBy (const tl_tensor* indices, std::int64_t i, const tl_tensor* matrix)
{
    // Entries are counted in logical order, so the list may have several dimensions or padding.
    // The bounds check guards a write as well as a read, because getRowsBack uses the result to
    // address its node.
    const auto row = logicalElementOf<std::int32_t> (indices, i);
    TL_ASSERT (row >= 0 && row < matrix->ne[1]);
    return { row, 0, 0 };
}
} // namespace

void getRows (const tl_compute_params&, tl_tensor* dst)
{
    const auto *src0 = dst->src[0], *indices = dst->src[1];
    TL_ASSERT (src0->nb[0] == tl_type_size (src0->type));

    for (std::int64_t i = 0; i < tl_nelements (indices); ++i)
        rowToFloats (src0, rowNamedBy (indices, i, src0), rowOf (dst, { i, 0, 0 }));
}

void getRowsBack (const tl_compute_params& params, tl_tensor* dst)
{
    const auto *src0 = dst->src[0], *indices = dst->src[1];
    const auto nc = src0->ne[0];
    TL_ASSERT (tl_is_contiguous (dst));
    TL_ASSERT (dst->ne[0] == nc);

    // The compute pass only adds, so the node has to start at zero. That pass ignores the task
    // number, so one task must run it: several would each add every row.
    if (params.type == TL_TASK_INIT)
    {
        tl_set_zero (dst);
        return;
    }

    withFloatOrHalf (src0,
                     [&]<typename Element> (Element)
                     {
                         for (std::int64_t i = 0; i < tl_nelements (indices); ++i)
                         {
                             // A row named more than once collects all its contributions. With
                             // indices [2, 0, 2], row 2 receives source rows 0 and 2 together, and
                             // row 1 stays zero.
                             auto* sums = rowOf (dst, rowNamedBy (indices, i, dst));

                             for (std::int64_t j = 0; j < nc; ++j)
                                 sums[j] += tl_to_float (*tl_element<Element> (src0, j, i));
                         }
                     });
}

void diagonal (const tl_compute_params& params, tl_tensor* dst)
{
    const auto* src0 = dst->src[0];
    requireFloatRows (dst);
    TL_ASSERT (src0->ne[1] == 1);
    TL_ASSERT ((dst->ne == tl_extents { src0->ne[0], src0->ne[0], src0->ne[2], src0->ne[3] }));

    forEachRow (params, dst,
                [&] (RowIndex row)
                {
                    // Clearing comes first, or it would wipe the diagonal value. A source of [5,
                    // 7] gives the rows [5, 0] and [0, 7].
                    tl_vec_set_f32 (dst->ne[0], rowOf (dst, row), 0);
                    elementOf (dst, row.i1, row) = elementOf (src0, row.i1, { 0, row.i2, row.i3 });
                });
}

void maskAboveDiagonal (const tl_compute_params& params, tl_tensor* dst)
{
    const auto n_past = tl_get_op_params_i32 (dst, 0);
    TL_ASSERT (n_past >= 0);
    requireFloatRows (dst);

    // The compute pass writes only masked elements, so the visible ones must already be in place.
    if (params.type == TL_TASK_INIT)
        return copyFirstSource (dst);

    const float mask = dst->op == TL_OP_DIAG_MASK_INF ? -INFINITY : 0.0f;

    forEachRow (params, dst,
                [&] (RowIndex row)
                {
                    // Row i1 keeps its first n_past + i1 + 1 elements. With n_past 2 and 5
                    // columns, row 0 keeps 3 and masks 2; row 4 would keep 7, which is cut to 5,
                    // so nothing is masked.
                    const auto visible = std::min (n_past + row.i1 + 1, dst->ne[0]);
                    tl_vec_set_f32 (dst->ne[0] - visible, rowOf (dst, row) + visible, mask);
                });
}

void clamp (const tl_compute_params& params, tl_tensor* dst)
{
    requireFloatRows (dst);
    const auto limits = tl_get_op_params<tl_clamp_params> (dst);

    // In this order, a NaN becomes the upper limit.
    const auto limit = [&] (float x) { return std::max (limits.min, std::min (limits.max, x)); };

    forEachRow (params, dst,
                [&] (RowIndex row)
                {
                    const auto* x = rowOf (dst->src[0], row);
                    std::transform (x, x + dst->ne[0], rowOf (dst, row), limit);
                });
}
} // namespace tl_kernels
