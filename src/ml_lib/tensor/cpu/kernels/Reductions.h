#pragma once

#include "ml_lib/tensor/cpu/ComputeParams.h"

// Sums and normalisations. Floats are summed in double precision.
namespace tl_kernels
{
tl_kernel sum, sumRows, mean, argmax;
tl_kernel norm, rmsNorm, rmsNormBack, groupNorm;
} // namespace tl_kernels
