#pragma once

#include "ml_lib/runtime/TensorView.h"

/** Mixes the channels of each frame. setWeights reads the matrix row by row, then the bias, and moves the cursor. */
class Conv1x1
{
public:
    Conv1x1 (std::size_t inputChannels, std::size_t outputChannels, bool withBias);

    void setWeights (const float*& cursor);
    void scale (float factor);

    /** output = weight x input + beta x output + bias, for dense frames. */
    void process (std::size_t frames, const float* input, float* output, float beta) const;

    const TensorView& getWeight() const { return weight; }
    const TensorView& getBias() const { return bias; }

private:
    TensorView weight, bias;
    bool hasBias;
};

/** The weights of a dilated convolution along time. The last tap reads the current frame. */
class Conv1D
{
public:
    Conv1D (std::size_t inputChannels, std::size_t outputChannels, std::size_t kernelSize, std::size_t tapDistance);

    void setWeights (const float*& cursor);

    const TensorView& getWeight() const { return weight; }
    const TensorView& getBias() const { return bias; }
    std::size_t getKernelSize() const { return weight.getShape()[2]; }
    std::size_t getDilation() const { return dilation; }

private:
    TensorView weight, bias;
    std::size_t dilation;
};
