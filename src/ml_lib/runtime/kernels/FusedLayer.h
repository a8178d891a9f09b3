#pragma once

#include <cstddef>

/** One layer's work on a run of frames. Every matrix is column-major and dense. */
struct LayerJob
{
    const float* tapWeights; // channels x channels x kernel size
    const float* tapBias;
    const float* mixerWeights;    // channels x condition size
    const float* residualWeights; // channels x channels
    const float* residualBias;
    std::size_t kernelSize, dilation, conditionSize;

    const float* input; // the first frame, with the layer's history before it
    const float* condition;
    float* activation; // scratch
    float* head;
    float* output; // or null
    std::size_t frames;
};

/** Runs taps, mixer, tanh, skip sum and residual on a few frames at a time, with the sums in AVX2 registers. */
using FusedLayerKernel = void (*) (const LayerJob&);

/** Null for an unusual channel count, or a processor without AVX2. */
FusedLayerKernel findFusedLayerKernel (std::size_t channels);
