#pragma once

#include "ml_lib/tensor/cpu/ComputeParams.h"

// Kernels that pick, mask and limit the elements of rows.
namespace tl_kernels
{
tl_kernel getRows, getRowsBack, diagonal, maskAboveDiagonal, clamp;
} // namespace tl_kernels
