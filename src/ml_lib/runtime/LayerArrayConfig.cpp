/*
 * Derives the history length and weight count of a layer array from its shape, and rejects shapes
 * that cannot be built or chained. checkLayerArrays first checks an array alone, then against the
 * one before it, then against a running memory total. WaveNetModel calls it before it allocates or
 * counts weights, since the arithmetic there relies on these bounds.
 */
#include "ml_lib/runtime/LayerArrayConfig.h"

#include "ml_lib/runtime/WaveNetLayerArray.h"

#include <stdexcept>

namespace
{
// Far beyond anything playable, and small enough that no count below can overflow.
constexpr std::uint64_t largestSize = 4096;
constexpr std::uint64_t mostBufferedValues = 1 << 24;

void require (bool condition, const char* error)
{
    if (! condition)
        throw std::runtime_error (error);
}

void checkSizes (const LayerArrayConfig& array)
{
    for (auto size : { array.inputSize, array.conditionSize, array.headSize, array.channels, array.kernelSize,
                       array.dilations.size() })
        require (size > 0 && size <= largestSize, "Layer size out of range");

    for (auto dilation : array.dilations)
        require (dilation > 0 && static_cast<std::uint64_t> (dilation) <= modelFrameLimit, "Dilation out of range");

    // Must come after the loops: a kernel size of 0 would wrap around in getSpan. The strict
    // comparison leaves room for a block of at least one frame.
    require (array.getSpan() < modelFrameLimit, "Receptive field too long for the model's buffers");
}
} // namespace

std::uint64_t LayerArrayConfig::getSpan() const
{
    std::uint64_t span = 0;

    // A kernel of 3 with dilations 1, 2 and 4 gives 2 + 4 + 8 = 14 frames.
    for (auto dilation : dilations)
        span += (kernelSize - 1) * static_cast<std::uint64_t> (dilation);

    return span;
}

std::uint64_t LayerArrayConfig::getNumWeights() const
{
    const std::uint64_t c = channels;
    // Convolution and bias, mixer without bias, one-by-one and bias. With 2 channels, a kernel of
    // 3 and 1 condition row: 14 + 2 + 6 = 22.
    const auto perLayer = (c * c * kernelSize + c) + c * conditionSize + (c * c + c);
    return c * inputSize + dilations.size() * perLayer + headSize * c + (headBias ? headSize : 0);
}

void checkLayerArrays (std::span<const LayerArrayConfig> arrays)
{
    require (! arrays.empty(), "The model has no layers");

    const LayerArrayConfig* previous = nullptr;
    std::uint64_t bufferedValues = 0;

    for (const auto& array : arrays)
    {
        checkSizes (array);
        // One array's head output is the very buffer that the next array's layers add to, so the
        // heights must agree.
        require (previous == nullptr || previous->headSize == array.channels, "layer channels mismatch");
        require (array.conditionSize == arrays.front().conditionSize, "layer condition size mismatch");
        require (array.inputSize == (previous != nullptr ? previous->channels : array.conditionSize),
                 "layer input size mismatch");

        // The same total that the WaveNetLayerArray constructor allocates for its layer buffers.
        // Testing it after each addition keeps the sum from overflowing.
        bufferedValues += array.channels * (array.getSpan() + array.dilations.size() * WaveNetLayerArray::tileFrames);
        require (bufferedValues <= mostBufferedValues, "The model is too large");
        previous = &array;
    }

    require (arrays.back().headSize == 1, "The model must have one output channel");
}
