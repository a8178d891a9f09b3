#pragma once

#include "ml_lib/tensor/cpu/ComputeParams.h"

// The dilated convolution that models are trained with, and its gradients. No result depends on the number of tasks.
namespace tl_kernels
{
tl_kernel smallConv, smallConvBackInput, smallConvBackBias;

/** Leaves a gradient for each batch item in the work buffer, and adds those up in the FINALIZE pass. */
tl_kernel smallConvBackFilter;
tl_work_size_rule smallConvBackFilterWorkSize;

/** A second result of a convolution: the sum of its last samples and the last samples of another tensor's rows. */
struct TrimmedSum
{
    tl_tensor* result = nullptr; ///< absent: there is none
    const tl_tensor* other = nullptr;
};

/** The convolution, summing its injected signal from the sources of the 1x1 convolution that would have made it where
    a mix is given, and leaving a sum with its results where one is asked for. */
void smallConvWith (const tl_compute_params& params, tl_tensor* dst, const tl_tensor* mix, const TrimmedSum& sum);

/** Rows of a tensor that are added to a result from one of its samples on. */
struct AddedRows
{
    const tl_tensor* values = nullptr;
    std::int64_t start = 0;
    bool addsZeroOutside = false; ///< +0 is added to the samples before and after them
};

/** The input gradient that a node computes, with rows added as it is stored, in a result of its shape. */
void smallConvBackInputAdding (const tl_compute_params& params, const tl_tensor* node, tl_tensor* result,
                               const AddedRows& added);
} // namespace tl_kernels
