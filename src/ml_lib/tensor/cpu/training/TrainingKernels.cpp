/*
 * Holds the elementwise training kernels: sums of row ends, with or without a tanh, the tanh's
 * gradient, and the Adam update. The first three share combineRowEnds, which lines up the ends of
 * both sources with the result and may switch to streaming stores. A sum can also be fused with
 * the bias gradient that reads it: canCombineWithBiasGradient decides whether a pair qualifies,
 * and combineWithBiasGradient relies on that answer without checking again.
 */
#include "ml_lib/tensor/cpu/training/TrainingKernels.h"

#include "ml_lib/tensor/cpu/kernels/KernelSupport.h"
#include "ml_lib/tensor/cpu/kernels/StreamingStores.h"
#include "ml_lib/tensor/ops/Training.h"

#include <algorithm>
#include <cmath>

namespace tl_kernels
{
namespace
{
using RowRoutine = void (std::int64_t, float*, const float*, const float*);

/** Combines the last samples of each row of both sources, past the caches where a streamed routine is given. */
void combineRowEnds (const tl_compute_params& params, tl_tensor* dst, RowRoutine* routine,
                     RowRoutine* streamed = nullptr)
{
    // The choice depends on dst as a whole and is made once, so all rows of a task go through the
    // same routine.
    const bool streaming = streamed != nullptr && shouldStream (dst);

    if (streaming)
        routine = streamed;

    const auto *src0 = dst->src[0], *src1 = dst->src[1];
    const auto length = dst->ne[0];
    requireFloatRows (dst);
    TL_ASSERT_AS (src1->nb[0] == sizeof (float), "nb10 == sizeof(float)");

    forEachRow (params, dst,
                [&] (RowIndex row)
                {
                    // Sources may differ in length, but each needs at least as many samples as
                    // dst, or its start would be negative. A source of 10 samples and a result of
                    // 6 start at sample 4.
                    routine (length, rowOf (dst, row), &elementOf (src0, src0->ne[0] - length, row),
                             &elementOf (src1, src1->ne[0] - length, row));
                });

    // Must follow the task's last row, since it completes the streamed stores made above.
    if (streaming)
        finishStreaming();
}
} // namespace

void addAndTrim (const tl_compute_params& params, tl_tensor* dst)
{
    const auto *src0 = dst->src[0], *src1 = dst->src[1];
    TL_ASSERT (tl_is_contiguous (src0) && tl_is_contiguous (src1) && tl_is_contiguous (dst));
    combineRowEnds (params, dst, tl_vec_add_f32, streamAdd);
}

void addAndTanh (const tl_compute_params& params, tl_tensor* dst)
{
    // No streamed routine is given, so this kernel stores through the caches whatever the size of
    // dst.
    combineRowEnds (params, dst, tl_vec_add_tanh_f32);
}

void addAndTanhBack (const tl_compute_params& params, tl_tensor* dst)
{
    combineRowEnds (params, dst, tl_vec_tanh_back_f32, streamTanhBack);
}

bool canCombineWithBiasGradient (const tl_tensor* node, const tl_tensor* biasGradient)
{
    const auto *a = node->src[0], *b = node->src[1];
    const auto isPackedFloats = [node] (const tl_tensor* t)
    { return t->type == TL_TYPE_F32 && tl_is_contiguous (t) && tl_are_same_shape (t, node); };

    // The fused loop visits channels and items only, with the fourth index fixed at 0, hence ne[3]
    // == 1. The bias gradient must read this very node and hold one value per channel.
    return node->op == TL_OP_ADD && node->ne[3] == 1 && isPackedFloats (node) && isPackedFloats (a)
           && isPackedFloats (b) && biasGradient->op == TL_OP_CONV_1D_SMALL_KERN_BACK_BIAS
           && biasGradient->src[0] == node && biasGradient->type == TL_TYPE_F32 && biasGradient->ne[1] == node->ne[1];
}

void combineWithBiasGradient (const tl_compute_params& params, tl_tensor* node, tl_tensor* biasGradient)
{
    if (params.type != TL_TASK_COMPUTE)
        return;

    const auto *a = node->src[0], *b = node->src[1];
    // Results are built in a local buffer, summed there and only then copied out, so the sum need
    // not read back what was just streamed past the caches.
    auto* const store = shouldStream (node) ? streamCopy : tl_vec_cpy_f32;

    // A stretch of some channels at a time, summed while it is at hand.
    constexpr std::int64_t groupSize = mostRowsInOrder, stretch = 256;
    alignas (64) float values[groupSize][stretch];
    // The list has to name every row of values: if mostRowsInOrder grew, the entries not listed
    // would be null.
    const float* const stretches[groupSize] { values[0], values[1], values[2], values[3],
                                              values[4], values[5], values[6], values[7] };
    const auto channels = chunkOf (params, node->ne[1]);

    for (auto first = channels.begin; first < channels.end; first += groupSize)
    {
        const auto count = std::min (groupSize, channels.end - first);
        float totals[groupSize] {};

        for (std::int64_t item = 0; item < node->ne[2]; ++item)
        {
            // A row of 600 samples is handled as 256, 256 and 88. The totals carry on across
            // stretches and items, which keeps each channel's additions in sample order.
            for (std::int64_t start = 0; start < node->ne[0]; start += stretch)
            {
                const auto length = std::min (stretch, node->ne[0] - start);

                for (std::int64_t c = 0; c < count; ++c)
                {
                    const RowIndex row { first + c, item, 0 };
                    tl_vec_add_f32 (length, values[c], rowOf (a, row) + start, rowOf (b, row) + start);
                }

                addRowsInOrder (totals, stretches, count, length);

                for (std::int64_t c = 0; c < count; ++c)
                    store (length, rowOf (node, { first + c, item, 0 }) + start, values[c]);
            }
        }

        for (std::int64_t c = 0; c < count; ++c)
            *tl_element (biasGradient, 0, first + c) = totals[c];
    }

    finishStreaming();
}

// Sources 2 and 3 are the running averages of the gradient and of its square. They are updated in
// place, so each run advances the optimiser's state.
void adamStep (const tl_compute_params& params, tl_tensor* dst)
{
    const auto* src0 = dst->src[0];
    TL_ASSERT (src0->nb[0] == sizeof (float));
    const auto adam = tl_get_op_params<tl_adam_params> (dst);

    forEachRow (params, dst,
                [&] (RowIndex row)
                {
                    for (std::int64_t i = 0; i < dst->ne[0]; ++i)
                    {
                        const float gradient = adam.gradient_scale * elementOf (dst->src[1], i, row);
                        float& m = elementOf (dst->src[2], i, row);
                        float& v = elementOf (dst->src[3], i, row);

                        // Both averages must be renewed before the step uses them. With m = v = 0,
                        // gradient 2, beta1 0.9 and beta2 0.999, m becomes 0.2 and v 0.004; beta1h
                        // 0.01 and beta2h 1000 then give a step of 0.01 * 0.2 / 2 = 0.001, leaving
                        // eps aside. A positive eps keeps the division finite while v is 0.
                        m = adam.beta1 * m + (1 - adam.beta1) * gradient;
                        v = adam.beta2 * v + (1 - adam.beta2) * gradient * gradient;
                        elementOf (dst, i, row) =
                            elementOf (src0, i, row) - adam.beta1h * m / (std::sqrt (adam.beta2h * v) + adam.eps);
                    }
                });
}
} // namespace tl_kernels
