#pragma once

#include "ml_lib/tensor/cpu/ComputeParams.h"

// The training operators beside the convolutions.
namespace tl_kernels
{
tl_kernel addAndTrim, addAndTanh, addAndTanhBack, adamStep;
} // namespace tl_kernels
