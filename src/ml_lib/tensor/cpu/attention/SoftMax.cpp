/*
 * Turns rows of logits into probabilities and measures how far these lie from rows of targets,
 * with a backward kernel for each. The soft-max kernels hand their rows to the routines in
 * SoftMax.h and keep nothing between rows. The cross entropy runs in phases that share the work
 * buffer: the first clears a sum for each task, then the tasks add up their own rows, and the last
 * folds the sums into dst. Its gradient needs no buffer, because it works in the rows of dst.
 */
#include "ml_lib/tensor/cpu/attention/SoftMax.h"

#include "ml_lib/tensor/cpu/attention/AttentionKernels.h"
#include "ml_lib/tensor/cpu/kernels/KernelSupport.h"

namespace tl_kernels
{
namespace
{
void requireContiguousLike (const tl_tensor* shape, std::initializer_list<const tl_tensor*> tensors)
{
    for (const auto* tensor : tensors)
    {
        requireF32 (tensor);
        TL_ASSERT (tl_is_contiguous (tensor));
        TL_ASSERT (tl_are_same_shape (tensor, shape));
    }
}

/** A soft-max that stays above 0, so that it has a logarithm. */
void probabilitiesOf (std::int64_t n, float* y, const float* logits)
{
    // A logit of minus infinity gives a probability of exactly 0, and its logarithm times a target
    // of 0 would be NaN. With 1e-9 added, the logarithm is about -20.7 instead.
    constexpr float least = 1e-9f;
    softMaxOfRow<exactExp> (n, y, logits);
    tl_vec_acc1_f32 (n, y, least);
}
} // namespace

void softMax (const tl_compute_params& params, tl_tensor* dst)
{
    const auto* src0 = dst->src[0];
    requireContiguousLike (dst, { src0, dst });
    forEachRow (params, dst,
                [&] (RowIndex row) { softMaxOfRow<tableExp> (dst->ne[0], rowOf (dst, row), rowOf (src0, row)); });
}

void softMaxBack (const tl_compute_params& params, tl_tensor* dst)
{
    const auto *dy = dst->src[0], *y = dst->src[1];
    requireContiguousLike (dst, { dy, y, dst });
    forEachRow (params, dst,
                [&] (RowIndex row)
                { softMaxBackOfRow (dst->ne[0], rowOf (dst, row), rowOf (dy, row), rowOf (y, row)); });
}

// The work buffer holds a sum for each task, and then a row for each.
std::size_t crossEntropyWorkSize (const tl_tensor* node, int n_tasks)
{
    return sizeof (float) * (n_tasks + node->src[0]->ne[0] * n_tasks);
}

void crossEntropy (const tl_compute_params& params, tl_tensor* dst)
{
    const auto *logits = dst->src[0], *targets = dst->src[1];
    requireContiguousLike (logits, { logits, targets });
    TL_ASSERT (tl_is_scalar (dst));
    TL_ASSERT (params.wsize >= crossEntropyWorkSize (dst, params.nth));

    const auto nc = logits->ne[0];
    auto* sums = static_cast<float*> (params.wdata);
    // With 4 tasks and rows of 10, the sums take floats 0 to 3 and task 2 works in floats 24 to
    // 33, so no two tasks write to the same place.
    auto* terms = sums + params.nth + params.ith * nc;
    float sum;

    // The tasks add to their sums with +=, so these must be 0 before the first row.
    if (params.type == TL_TASK_INIT)
        return tl_vec_set_f32 (params.nth, sums, 0);

    if (params.type == TL_TASK_FINALIZE)
    {
        tl_vec_sum_f32 (params.nth, &sum, sums);
        *tl_element (dst, 0) = -sum / static_cast<float> (tl_nrows (logits));
        return;
    }

    forEachRow (params, logits,
                [&] (RowIndex row)
                {
                    probabilitiesOf (nc, terms, rowOf (logits, row));
                    tl_vec_log_f32 (nc, terms, terms);
                    tl_vec_mul_f32 (nc, terms, terms, rowOf (targets, row));
                    tl_vec_sum_f32 (nc, &sum, terms);
                    sums[params.ith] += sum;
                });
}

void crossEntropyBack (const tl_compute_params& params, tl_tensor* dst)
{
    const auto *logits = dst->src[0], *targets = dst->src[1];
    requireContiguousLike (dst, { dst, logits, targets });

    const auto nc = dst->ne[0];
    const float factor = *tl_element (dst->src[2], 0) / static_cast<float> (tl_nrows (dst));

    forEachRow (params, dst,
                [&] (RowIndex row)
                {
                    auto* gradient = rowOf (dst, row);
                    probabilitiesOf (nc, gradient, rowOf (logits, row));
                    // For targets that add up to 1, the derivative of the cross entropy by the
                    // logits is simply the probabilities minus the targets.
                    tl_vec_sub_f32 (nc, gradient, gradient, rowOf (targets, row));
                    tl_vec_scale_f32 (nc, gradient, factor);
                });
}
} // namespace tl_kernels
