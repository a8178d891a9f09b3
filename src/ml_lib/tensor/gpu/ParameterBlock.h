#pragma once

#include "ml_lib/tensor/core/Tensor.h"

constexpr int TL_GPU_DST_BINDING_INDEX = TL_MAX_SRC;
constexpr int TL_GPU_PARAMS_BINDING_INDEX = TL_GPU_DST_BINDING_INDEX + 1;
constexpr std::size_t TL_GPU_PARAMS_SLOT_SIZE = 512;

/** Each spare buffer fills a binding that a node leaves empty. The last is also the staged kernels' scratch memory. */
constexpr std::size_t PLACEHOLDER_BUFFER_SIZE = 8 << 20;

/** A tensor's shape as shaders/header.wgsl declares it. An absent tensor has ones throughout. */
struct TensorDimensionParam
{
    std::int32_t ne[TL_MAX_DIMS] { 1, 1, 1, 1 };
    std::uint32_t nb[TL_MAX_DIMS] { 1, 1, 1, 1 }; ///< in elements
    std::uint32_t offset = 0;
    std::uint32_t reserved[3] {};
};

/** One node's slot in the parameter buffer. */
struct TensorDimensionParams
{
    TensorDimensionParam tensor_dimension_params[TL_GPU_DST_BINDING_INDEX + 1]; ///< by binding
    std::int32_t params[12] {};
    std::byte unused[128] {};
};

static_assert (sizeof (TensorDimensionParams) == TL_GPU_PARAMS_SLOT_SIZE);
