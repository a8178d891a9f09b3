/*
 * Computes matrixProduct as dot products of src0 rows with src1 rows, and outerProduct as sums of
 * scaled src0 rows. For matrixProduct, takesBlasPath chooses between one cblas_sgemm call per
 * plane and tiled vec_dot loops shared by the tasks. The task count and work size rules ask the
 * same predicate, so they have to change together with it. INIT converts src1 or clears dst where
 * that is needed, and COMPUTE builds on the finished result.
 */
#include "ml_lib/tensor/cpu/products/ProductKernels.h"
#include "ml_lib/tensor/cpu/products/Tiles.h"

#include <cblas.h>

namespace tl_kernels
{
namespace
{
bool takesBlasPath (const tl_tensor* dst)
{
    constexpr std::int64_t leastExtent = 32;
    const auto *src0 = dst->src[0], *src1 = dst->src[1];
    // These extents are the result's columns, its rows and the length of each sum. A 4096 x 1
    // result fails on the 1 and goes to the dot products.
    return tl_is_contiguous (src0) && tl_is_contiguous (src1)
           && std::min ({ dst->ne[0], dst->ne[1], src1->ne[0] }) >= leastExtent;
}

/** The type that the second source must have to be multiplied with rows of the first. */
tl_type partnerTypeOf (const tl_tensor* dst)
{
    return tl_get_type_traits (dst->src[0]->type).vec_dot_type;
}

/** Row i1 in the plane of the first source that serves a row of the second. */
RowIndex servingRow (const tl_tensor* dst, std::int64_t i1, RowIndex served)
{
    const auto* src0 = dst->src[0];
    // A src0 with fewer planes serves consecutive planes of dst: with dst->ne[2] = 6 and
    // src0->ne[2] = 2, planes 0 to 2 use plane 0 and planes 3 to 5 use plane 1.
    return { i1, served.i2 / (dst->ne[2] / src0->ne[2]), served.i3 / (dst->ne[3] / src0->ne[3]) };
}

void multiplyWithBlas (const tl_compute_params& params, tl_tensor* dst)
{
    const auto *src0 = dst->src[0], *src1 = dst->src[1];
    const auto count = [] (auto value) { return static_cast<int> (value); };
    const auto stride = [&] (const tl_tensor* t) { return count (t->nb[1] / sizeof (float)); };
    // Has room for a single plane, so each round of the loop below overwrites it.
    const auto converted = packedTensor ({ src0->ne[0], src0->ne[1], 1, 1 }, TL_TYPE_F32, params.wdata);
    const bool needsConversion = src0->type != TL_TYPE_F32;

    for (std::int64_t firstRow = 0; firstRow < tl_nrows (dst); firstRow += dst->ne[1])
    {
        const auto plane = rowIndexOf (dst, firstRow);

        for (std::int64_t i = 0; needsConversion && i < src0->ne[1]; ++i)
            rowToFloats (src0, servingRow (dst, i, plane), tl_element (&converted, 0, i));

        const auto* x = needsConversion ? rowOf (&converted, {}) : rowOf (src0, servingRow (dst, 0, plane));
        // In row-major terms src1 is the left factor and src0 the transposed right one, so entry
        // (j, i) is row j of src1 times row i of src0. Beta 0 overwrites dst, so nothing has to
        // clear it first.
        cblas_sgemm (CblasRowMajor, CblasNoTrans, CblasTrans, count (dst->ne[1]), count (dst->ne[0]),
                     count (src1->ne[0]), 1, rowOf (src1, plane), stride (src1), x,
                     stride (needsConversion ? &converted : src0), 0, rowOf (dst, plane), stride (dst));
    }
}

void multiplyByDotProducts (const tl_compute_params& params, tl_tensor* dst)
{
    const auto *src0 = dst->src[0], *src1 = dst->src[1];
    const auto length = src0->ne[0];
    const auto converted = packedTensor (src1->ne, partnerTypeOf (dst), params.wdata);
    const bool needsConversion = src1->type != converted.type;

    if (params.type == TL_TASK_INIT)
    {
        const auto convert = tl_get_type_traits (converted.type).from_float;

        // COMPUTE calls lay the same view over wdata and read these rows, so all of them must be
        // converted before the first dot product.
        if (needsConversion)
            forEachRow ({}, src1,
                        [&] (RowIndex row) { convert (rowOf (src1, row), rowOf<void> (&converted, row), length); });

        return;
    }

    const auto* partner = needsConversion ? &converted : src1;
    const auto dot = tl_get_type_traits (src0->type).vec_dot;

    // Here j runs over the rows of all src1 planes and i over one src0 plane. As tasks divide only
    // one of the two, each element of dst has a single writer.
    forEachPairOfRows (params, src0->ne[1], tl_nrows (src1),
                       [&] (std::int64_t i, std::int64_t j)
                       {
                           const auto row = rowIndexOf (src1, j);
                           dot (length, &elementOf (dst, i, row), rowOf<void> (src0, servingRow (dst, i, row)),
                                rowOf<void> (partner, row));
                       });
}

/** Adds some rows of the first source to one of the result, each times its factor in the second. */
void addScaledRows (const tl_compute_params& params, const tl_tensor* dst, RowIndex row, Range terms)
{
    const auto *src0 = dst->src[0], *src1 = dst->src[1];
    const auto n = dst->ne[0];
    const auto term = [&] (std::int64_t i01) { return RowIndex { i01, row.i2, row.i3 }; };
    const bool isQuantized = tl_is_quantized (src0->type);

    // A full group of float rows takes one call that steps by the two strides. Quantized rows and
    // a shorter last group go term by term below.
    if (! isQuantized && terms.end - terms.begin == TL_VEC_MAD_UNROLL)
        return tl_vec_mad_f32_unroll (n, src0->nb[1], src1->nb[1], rowOf (dst, row), rowOf (src0, term (terms.begin)),
                                      &elementOf (src1, row.i1, term (terms.begin)));

    for (auto i01 = terms.begin; i01 < terms.end; ++i01)
    {
        auto* x = isQuantized ? workSliceOf (params, n) : rowOf (src0, term (i01));

        if (isQuantized)
            rowToFloats (src0, term (i01), x);

        tl_vec_mad_f32 (n, rowOf (dst, row), x, elementOf (src1, row.i1, term (i01)));
    }
}
} // namespace

int matrixProductTasks (const tl_tensor* node, int n_threads)
{
    return takesBlasPath (node) ? 1 : n_threads;
}

std::size_t matrixProductWorkSize (const tl_tensor* node, int)
{
    const auto *src0 = node->src[0], *src1 = node->src[1];

    if (takesBlasPath (node))
        return src0->type != TL_TYPE_F32 ? sizeof (float) * src0->ne[0] * src0->ne[1] : 0;

    const auto type = partnerTypeOf (node);
    // Multiplying before dividing keeps block types exact: 640 values in blocks of 32 values and
    // 34 bytes need 640 * 34 / 32 = 680 bytes, while 34 / 32 alone would round to 1.
    return src1->type != type ? tl_type_size (type) * tl_nelements (src1) / tl_block_size (type) : 0;
}

void matrixProduct (const tl_compute_params& params, tl_tensor* dst)
{
    const auto [src0, src1, nb0, nb00, nb10] = Operands (dst);
    const auto type = src0->type;
    TL_ASSERT ((dst->ne == tl_extents { src0->ne[1], src1->ne[1], src1->ne[2], src1->ne[3] }));
    TL_ASSERT (nb00 == tl_type_size (type));
    TL_ASSERT (nb10 == sizeof (float));
    requireOrderedFloats (dst);

    // The dot products also need the INIT call. The BLAS path converts plane by plane as it goes,
    // and its one call covers all of dst, so only task 0 may make it.
    if (! takesBlasPath (dst))
        multiplyByDotProducts (params, dst);
    else if (params.type == TL_TASK_COMPUTE && params.ith == 0)
        multiplyWithBlas (params, dst);
}

void outerProduct (const tl_compute_params& params, tl_tensor* dst)
{
    const auto *src0 = dst->src[0], *src1 = dst->src[1];

    if (! tl_is_quantized (src0->type))
        requireF32 (src0);

    TL_ASSERT_AS (src0->ne[2] == src1->ne[2], "ne02 == ne12");
    TL_ASSERT_AS (src0->ne[3] == src1->ne[3], "ne03 == ne13");
    TL_ASSERT (src0->nb[0] == tl_type_size (src0->type));
    TL_ASSERT ((dst->ne == tl_extents { src0->ne[0], src1->ne[0], src0->ne[2], src0->ne[3] }));
    requireOrderedFloats (dst);

    if (params.type == TL_TASK_INIT)
    {
        // COMPUTE only adds to dst, so the zeros must be there before any task starts adding.
        tl_set_zero (dst);
        return;
    }

    // Each task adds only to its own rows of dst. Up to 16 of them use one group of src0 rows
    // before the next group is read, so that group can stay cached.
    forEachPiece (chunkOf (params, tl_nrows (dst)), tileSize,
                  [&] (Range rows)
                  {
                      forEachPiece ({ 0, src0->ne[1] }, TL_VEC_MAD_UNROLL,
                                    [&] (Range terms)
                                    {
                                        for (auto row = rows.begin; row < rows.end; ++row)
                                            addScaledRows (params, dst, rowIndexOf (dst, row), terms);
                                    });
                  });
}
} // namespace tl_kernels
