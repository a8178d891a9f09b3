/*
 * Reduces rows to sums, means or the index of their maximum, and rescales rows or groups of rows
 * to a common size. The sources pass through shared checks that they are floats lying side by
 * side, because the vector routines get only a pointer and a length; sum also takes halves. norm
 * and groupNorm both hand runs of rows to standardise and differ only in how long a run is and
 * where epsilon comes from. Most kernels split rows or groups among tasks, but sum insists on one
 * task and argmax does not split its work.
 */
#include "ml_lib/tensor/cpu/kernels/Reductions.h"

#include "ml_lib/tensor/cpu/kernels/KernelSupport.h"

#include <cmath>

namespace tl_kernels
{
namespace
{
// A constant, because the node's parameter that groupNorm reads holds the number of groups.
constexpr float groupNormEpsilon = 1e-6f;

const tl_tensor* floatRowsOf (const tl_tensor* src0)
{
    requireF32 (src0);
    TL_ASSERT (src0->nb[0] == sizeof (float));
    return src0;
}

const tl_tensor* normalisedSourceOf (const tl_tensor* dst)
{
    const auto* src0 = floatRowsOf (dst->src[0]);
    // Equal shapes let one row index address both the node and its source.
    TL_ASSERT (tl_are_same_shape (src0, dst));
    return src0;
}

double sumOfProducts (std::int64_t n, const float* x, const float* y)
{
    // Each product is formed in single precision and only the running total is double, so a
    // product beyond the float range is already infinite when it is added.
    double total = 0;

    for (std::int64_t i = 0; i < n; ++i)
        total += x[i] * y[i];

    return total;
}

template <typename Sum, typename Element>
float sumAllRows (const tl_compute_params& params, const tl_tensor* src0,
                  void (*sumRow) (std::int64_t, Sum*, const Element*))
{
    TL_ASSERT (src0->nb[0] == sizeof (Element));
    // Covers only this task's rows, so the result is the full sum only with a single task. The
    // total is narrowed to float once, at the end.
    Sum total = 0;

    forEachRow (params, src0,
                [&] (RowIndex row)
                {
                    // Left unset, so sumRow has to assign its result rather than add to it.
                    Sum rowSum;
                    sumRow (src0->ne[0], &rowSum, rowOf<Element> (src0, row));
                    total += rowSum;
                });

    return static_cast<float> (total);
}

void divideRowSums (const tl_compute_params& params, tl_tensor* dst, float divisor)
{
    const auto* src0 = floatRowsOf (dst->src[0]);
    TL_ASSERT (dst->nb[0] == sizeof (float));
    // The node keeps one value per source row, so an index into the source's rows also finds the
    // place for the sum.
    TL_ASSERT_AS (dst->ne[0] == 1, "ne0 == 1");
    TL_ASSERT_AS (dst->ne[1] == src0->ne[1], "ne1 == ne01");
    TL_ASSERT_AS (dst->ne[2] == src0->ne[2], "ne2 == ne02");
    TL_ASSERT_AS (dst->ne[3] == src0->ne[3], "ne3 == ne03");

    forEachRow (params, src0,
                [&] (RowIndex row)
                {
                    tl_vec_sum_f32 (src0->ne[0], rowOf (dst, row), rowOf (src0, row));
                    *rowOf (dst, row) /= divisor;
                });
}

/** Brings a run of rows, taken together, to a mean of 0 and a variance of 1. */
void standardise (tl_tensor* dst, Range rows, float epsilon)
{
    // Works in three passes, since the mean must be known before any value is shifted, and the
    // variance before any is scaled. For a single row [1, 3] the total is 4 and the mean 2, the
    // shifted row is [-1, 1], its energy 2 and its variance 1, so the factor is close to 1.
    const auto* src0 = dst->src[0];
    const auto length = dst->ne[0];
    const auto count = static_cast<double> (length * (rows.end - rows.begin));
    double total = 0, energy = 0;

    for (auto i = rows.begin; i < rows.end; ++i)
    {
        double rowSum;
        tl_vec_sum_wide (length, &rowSum, rowOf (src0, rowIndexOf (dst, i)));
        total += rowSum;
    }

    for (auto i = rows.begin; i < rows.end; ++i)
    {
        const auto row = rowIndexOf (dst, i);
        tl_vec_add1_f32 (length, rowOf (dst, row), rowOf (src0, row), -static_cast<float> (total / count));
        energy += sumOfProducts (length, rowOf (dst, row), rowOf (dst, row));
    }

    // Epsilon keeps the factor finite when all values are equal: the energy is then 0, and with an
    // epsilon of 1e-6 the factor is about 1000, which leaves the zeros at zero.
    const float factor = 1 / std::sqrt (static_cast<float> (energy / count) + epsilon);

    for (auto i = rows.begin; i < rows.end; ++i)
        tl_vec_scale_f32 (length, rowOf (dst, rowIndexOf (dst, i)), factor);
}
} // namespace

void sum (const tl_compute_params& params, tl_tensor* dst)
{
    const auto* src0 = dst->src[0];
    // The total goes straight into element 0, and nothing here would combine the partial sums of
    // several tasks.
    TL_ASSERT (params.nth == 1);

    if (src0->type == TL_TYPE_F16)
        tl_set_f32_1d (dst, 0, sumAllRows (params, src0, tl_vec_sum_f16_wide));
    else
        tl_set_f32_1d (dst, 0, sumAllRows (params, floatRowsOf (src0), tl_vec_sum_wide));
}

void sumRows (const tl_compute_params& params, tl_tensor* dst)
{
    divideRowSums (params, dst, 1);
}

void mean (const tl_compute_params& params, tl_tensor* dst)
{
    divideRowSums (params, dst, static_cast<float> (dst->src[0]->ne[0]));
}

void argmax (const tl_compute_params&, tl_tensor* dst)
{
    const auto* src0 = floatRowsOf (dst->src[0]);

    // Visits only the first matrix of the source and writes one 32-bit index per row.
    for (std::int64_t row = 0; row < src0->ne[1]; ++row)
        tl_vec_argmax_f32 (src0->ne[0], tl_element<std::int32_t> (dst, row), tl_element (src0, 0, row));
}

void norm (const tl_compute_params& params, tl_tensor* dst)
{
    const auto rows = chunkOf (params, tl_nrows (normalisedSourceOf (dst)));

    for (auto row = rows.begin; row < rows.end; ++row)
        standardise (dst, { row, row + 1 }, tl_get_op_params<float> (dst));
}

void groupNorm (const tl_compute_params& params, tl_tensor* dst)
{
    const auto channels = normalisedSourceOf (dst)->ne[2];
    const auto numGroups = tl_get_op_params_i32 (dst, 0);
    // Rounded up, so the last group may be smaller: 10 channels in 4 groups give a size of 3 and
    // the groups 0-2, 3-5, 6-8 and 9.
    const auto groupSize = (channels + numGroups - 1) / numGroups;

    // Tasks take turns at the groups. With two tasks and groups of 3, task 0 starts at channels 0
    // and 6, and task 1 at 3 and 9.
    for (auto first = params.ith * groupSize; first < channels; first += params.nth * groupSize)
    {
        const auto end = std::min (first + groupSize, channels);

        // Each image of the batch is normalised by itself. Channels become flat row numbers: with
        // 10 channels of 8 rows, channels 3 to 5 of image 1 are rows 104 to 127.
        for (std::int64_t i3 = 0; i3 < dst->ne[3]; ++i3)
            standardise (dst, { (i3 * channels + first) * dst->ne[1], (i3 * channels + end) * dst->ne[1] },
                         groupNormEpsilon);
    }
}

void rmsNorm (const tl_compute_params& params, tl_tensor* dst)
{
    const auto* src0 = normalisedSourceOf (dst);
    const auto length = dst->ne[0];
    const auto epsilon = tl_get_op_params<float> (dst);

    forEachRow (params, dst,
                [&] (RowIndex row)
                {
                    // Unlike norm, this subtracts no mean. The mean square is taken before the
                    // node's row is written, since the two may share memory.
                    const auto* x = rowOf (src0, row);
                    const auto meanSquare =
                        static_cast<float> (sumOfProducts (length, x, x) / static_cast<double> (length));
                    tl_vec_cpy_f32 (length, rowOf (dst, row), x);
                    tl_vec_scale_f32 (length, rowOf (dst, row), 1 / std::sqrt (meanSquare + epsilon));
                });
}

void rmsNormBack (const tl_compute_params& params, tl_tensor* dst)
{
    const auto *src0 = floatRowsOf (dst->src[0]), *src1 = dst->src[1];
    TL_ASSERT (tl_are_same_shape (src0, dst) && tl_are_same_shape (src0, src1));
    TL_ASSERT (src1->nb[0] == sizeof (float));

    const auto length = dst->ne[0];
    const auto count = static_cast<float> (length);
    const auto epsilon = tl_get_op_params<float> (dst);

    forEachRow (params, dst,
                [&] (RowIndex row)
                {
                    // For x = [3, 4], dz = [1, 0] and epsilon 0, the energy is 25 and the
                    // projection 3. Scaling x by -3/25 and adding dz gives [0.64, -0.48], which is
                    // then divided by the root of 12.5. Both sums are taken before dx is written,
                    // but dz is read again afterwards, so dst must not share its data with src1.
                    const auto *x = rowOf (src0, row), *dz = rowOf (src1, row);
                    const auto energy = static_cast<float> (sumOfProducts (length, x, x));
                    const auto projection = static_cast<float> (sumOfProducts (length, x, dz));

                    auto* dx = rowOf (dst, row);
                    tl_vec_cpy_f32 (length, dx, x);
                    tl_vec_scale_f32 (length, dx, -projection / (energy + epsilon * count));
                    tl_vec_acc_f32 (length, dx, dz);
                    tl_vec_scale_f32 (length, dx, 1 / std::sqrt (energy / count + epsilon));
                });
}
} // namespace tl_kernels
