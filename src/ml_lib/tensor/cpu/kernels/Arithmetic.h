#pragma once

#include "ml_lib/tensor/cpu/ComputeParams.h"

// Element-wise operations on two tensors.
namespace tl_kernels
{
tl_kernel add, addScalar, subtract, multiply, divide, scale;

/** The second source added to, or written over, a window of the first. */
tl_kernel accumulate, setWindow;

/** A row of floats for each task, if the first source is quantized. */
tl_work_size_rule dequantizedRowWorkSize;
} // namespace tl_kernels
