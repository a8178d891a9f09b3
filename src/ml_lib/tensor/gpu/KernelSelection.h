#pragma once

#include "ml_lib/tensor/core/Tensor.h"
#include "ml_lib/tensor/gpu/Kernels.h"

#include <vector>

struct tl_gpu_pass
{
    tl_gpu_kernel kernel;
    std::array<std::int64_t, 3> workgroups;
};

/** How a node is computed: in one pass, in two, or in none if it only gives data another shape. */
struct tl_gpu_selection
{
    std::vector<tl_gpu_pass> passes;
    const char* refusal = nullptr; ///< the condition that the node does not meet
};

/** The refusal of an operation that has no kernel at all. */
inline constexpr char TL_GPU_NOT_IMPLEMENTED[] = "false";

/** Picks the widest kernel that a node's shapes allow. Its tensors must have been placed. */
tl_gpu_selection tl_gpu_select_kernels (const tl_tensor* dst);
