#pragma once

#include "ml_lib/tensor/cpu/ComputeParams.h"

// Moving elements: copies with conversion, tiling and joining.
namespace tl_kernels
{
tl_kernel copy, repeat, repeatBack, concat;
tl_work_size_rule copyWorkSize;
} // namespace tl_kernels
