#pragma once

#include "ml_lib/tensor/cpu/ComputeParams.h"

// Attention, and what surrounds it: the soft-max, positions and windows.
namespace tl_kernels
{
tl_kernel softMax, softMaxBack, crossEntropy, crossEntropyBack;
tl_kernel attention, attentionBack, feedForward;
tl_kernel rotaryEmbedding, linearBiases, getRelativePositions, addRelativePositions;
tl_kernel cutIntoWindows, joinWindows;

tl_work_size_rule crossEntropyWorkSize, attentionWorkSize, attentionBackWorkSize, feedForwardWorkSize;
} // namespace tl_kernels
