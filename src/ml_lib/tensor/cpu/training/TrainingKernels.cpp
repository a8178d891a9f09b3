#include "ml_lib/tensor/cpu/training/TrainingKernels.h"

#include "ml_lib/tensor/cpu/kernels/KernelSupport.h"
#include "ml_lib/tensor/cpu/kernels/StreamingStores.h"
#include "ml_lib/tensor/ops/Training.h"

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
                    routine (length, rowOf (dst, row), &elementOf (src0, src0->ne[0] - length, row),
                             &elementOf (src1, src1->ne[0] - length, row));
                });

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
    combineRowEnds (params, dst, tl_vec_add_tanh_f32);
}

void addAndTanhBack (const tl_compute_params& params, tl_tensor* dst)
{
    combineRowEnds (params, dst, tl_vec_tanh_back_f32, streamTanhBack);
}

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

                        m = adam.beta1 * m + (1 - adam.beta1) * gradient;
                        v = adam.beta2 * v + (1 - adam.beta2) * gradient * gradient;
                        elementOf (dst, i, row) =
                            elementOf (src0, i, row) - adam.beta1h * m / (std::sqrt (adam.beta2h * v) + adam.eps);
                    }
                });
}
} // namespace tl_kernels
