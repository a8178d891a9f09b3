#include "ml_lib/runtime/Convolutions.h"

#include "ml_lib/runtime/kernels/SmallSgemm.h"

namespace
{
/** In a model file the output channel varies slowest and the tap fastest. */
void readTensor (TensorView& tensor, const float*& cursor)
{
    const auto [outputs, inputs, taps] = tensor.getShape();

    for (std::size_t output = 0; output < outputs; ++output)
        for (std::size_t input = 0; input < inputs; ++input)
            for (std::size_t tap = 0; tap < taps; ++tap)
                tensor (output, input, tap) = *cursor++;
}
} // namespace

Conv1x1::Conv1x1 (std::size_t inputChannels, std::size_t outputChannels, bool withBias)
    : weight (outputChannels, inputChannels),
      bias (withBias ? outputChannels : 1, 1),
      hasBias (withBias)
{
}

void Conv1x1::setWeights (const float*& cursor)
{
    readTensor (weight, cursor);

    if (hasBias)
        readTensor (bias, cursor);
}

void Conv1x1::scale (float factor)
{
    weight.scale (factor);
    bias.scale (factor);
}

void Conv1x1::process (std::size_t frames, const float* input, float* output, float beta) const
{
    const auto outputs = static_cast<int> (weight.getNumRows());
    const auto inputs = static_cast<int> (weight.getNumColumns());
    smallSgemm (outputs, static_cast<int> (frames), inputs, 1, weight.data(), outputs, input, inputs, beta, output,
                outputs);

    if (hasBias)
        for (std::size_t frame = 0; frame < frames; ++frame, output += outputs)
            for (int channel = 0; channel < outputs; ++channel)
                output[channel] += bias.data()[channel];
}

Conv1D::Conv1D (std::size_t inputChannels, std::size_t outputChannels, std::size_t kernelSize, std::size_t tapDistance)
    : weight (outputChannels, inputChannels, kernelSize),
      bias (outputChannels, 1),
      dilation (tapDistance)
{
}

void Conv1D::setWeights (const float*& cursor)
{
    readTensor (weight, cursor);
    readTensor (bias, cursor);
}
