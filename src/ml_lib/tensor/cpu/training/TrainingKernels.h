#pragma once

#include "ml_lib/tensor/cpu/ComputeParams.h"

// The training operators beside the convolutions.
namespace tl_kernels
{
tl_kernel addAndTrim, addAndTanh, addAndTanhBack, adamStep;

/** Whether a node can be computed in one pass with a bias gradient that sums it: a sum of two tensors of its shape, or
    the gradient of a tanh, all floats without gaps. */
bool canCombineWithBiasGradient (const tl_tensor* node, const tl_tensor* biasGradient);

/** Computes such a node and its bias gradient at once, each as it comes out alone. The tasks split the channels, so
   that each channel's sum runs over the items and samples in order. */
void combineWithBiasGradient (const tl_compute_params& params, tl_tensor* node, tl_tensor* biasGradient);
} // namespace tl_kernels
