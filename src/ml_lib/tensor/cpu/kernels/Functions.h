#pragma once

#include "ml_lib/tensor/cpu/ComputeParams.h"

// A function of each element.
namespace tl_kernels
{
tl_kernel square, squareRoot, logarithm, unary, siluBack;
tl_task_count_rule unaryTasks;
} // namespace tl_kernels
