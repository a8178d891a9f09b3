#pragma once

#include "ml_lib/tensor/cpu/ComputeParams.h"

// Matrix products, the general convolutions, and the resizing of images. One kernel serves one and two dimensions.
namespace tl_kernels
{
tl_kernel matrixProduct, outerProduct;
tl_kernel convolve, gatherColumns, convolveColumns, convolveTransposed;
tl_kernel pool, upscale;

tl_task_count_rule matrixProductTasks;
tl_work_size_rule matrixProductWorkSize, convolveWorkSize, convolveTransposedWorkSize;
} // namespace tl_kernels
