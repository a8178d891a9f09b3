#pragma once

#include "ml_lib/tensor/gpu/GpuContext.h"
#include "ml_lib/tensor/gpu/KernelSelection.h"

using tl_gpu_selector = tl_gpu_selection (const tl_tensor* node);

/** Computes every node on the device's copies, in one submission, and waits for it. A node that the selector refuses
    is a violated precondition. Throws tl_gpu_error. */
void tl_gpu_graph_compute (tl_gpu_context* ctx, const tl_graph* graph, tl_gpu_selector* select = tl_gpu_select_kernels);
