#pragma once

#include "ml_lib/runtime/Convolutions.h"
#include "ml_lib/runtime/kernels/FusedLayer.h"

/** One residual layer: z = tanh (conv (x) + mixer (condition)); head += z; output = x + oneByOne (z). */
class WaveNetLayer
{
public:
    WaveNetLayer (std::size_t conditionSize, std::size_t channels, std::size_t kernelSize, std::size_t dilation);

    void setWeights (const float*& cursor);

    /** Makes room for blocks of up to this length, so that process allocates nothing. */
    void setNumFrames (std::size_t frames);

    std::size_t getKernelSize() const { return conv.getKernelSize(); }
    std::size_t getDilation() const { return conv.getDilation(); }

    /** How many frames before the current one the layer reads. */
    std::size_t getSpan() const { return (getKernelSize() - 1) * getDilation(); }

    /** Runs as many frames as the condition has columns. The output may be null. */
    void process (const TensorView& input, const TensorView& condition, TensorView& head, TensorView* output,
                  std::size_t inputStart, std::size_t outputStart);

private:
    void processInSteps (const LayerJob& job) const;

    Conv1D conv;
    Conv1x1 inputMixer, oneByOne;
    TensorView activation;
    FusedLayerKernel fusedKernel;
};
