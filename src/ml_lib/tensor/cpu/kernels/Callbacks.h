#pragma once

#include "ml_lib/tensor/cpu/ComputeParams.h"

// Kernels that hand their node to a function of the caller's.
namespace tl_kernels
{
tl_kernel mapUnary, mapBinary, mapWholeNode, mapInTasks;
tl_task_count_rule mapTasks;
} // namespace tl_kernels
