#pragma once

#include "ml_lib/tensor/cpu/ComputeParams.h"

// The dilated convolution that models are trained with, and its gradients. No result depends on the number of tasks.
namespace tl_kernels
{
tl_kernel smallConv, smallConvBackInput, smallConvBackBias;

/** Leaves a gradient for each batch item in the work buffer, and adds those up in the FINALIZE pass. */
tl_kernel smallConvBackFilter;
tl_work_size_rule smallConvBackFilterWorkSize;
} // namespace tl_kernels
