#pragma once

#include "ml_lib/tensor/core/Tensor.h"

// Row routines that write past the caches, for results too large to be read from them again: the processor then
// need not read each line before overwriting it. They give exactly what the tl_vec routines of the same names give.
namespace tl_kernels
{
/** Whether a result is large enough to be written past the caches. */
bool shouldStream (const tl_tensor* result);

void streamZero (std::int64_t n, float* y);
void streamCopy (std::int64_t n, float* y, const float* x);
void streamAdd (std::int64_t n, float* z, const float* x, const float* y);
void streamTanhBack (std::int64_t n, float* z, const float* x, const float* y);

/** Orders a task's streamed stores before what it writes next, such as the sign that the task is done. */
void finishStreaming();
} // namespace tl_kernels
