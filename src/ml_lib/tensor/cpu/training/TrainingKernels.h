#pragma once

#include "ml_lib/tensor/cpu/ComputeParams.h"

// The training operators beside the convolutions.
namespace tl_kernels
{
tl_kernel addAndTrim, addAndTanh, addAndTanhBack, adamStep;

/** Whether a node can be computed in one pass with a bias gradient that sums it: a sum of two tensors of its shape, all
    floats without gaps. A tanh's gradient leaves its bias gradient to a pass of its own, so that each batch item of it
    can follow the same item of the step before without waiting for the others. */
bool canCombineWithBiasGradient (const tl_tensor* node, const tl_tensor* biasGradient);

/** Computes such a node and its bias gradient at once, each as it comes out alone. The tasks split the channels, so
   that each channel's sum runs over the items and samples in order. */
void combineWithBiasGradient (const tl_compute_params& params, tl_tensor* node, tl_tensor* biasGradient);
} // namespace tl_kernels
