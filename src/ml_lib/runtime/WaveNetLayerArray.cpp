/*
 * Chains the layers of one array through buffers that serve as both output and history: each layer
 * writes into the next one's buffer, just behind the frames kept from earlier calls. The write
 * position moves forward with each call until a tile's worth of room is used up, and then
 * prepareForFrames moves the history back to the front.
 */
#include "ml_lib/runtime/WaveNetLayerArray.h"

WaveNetLayerArray::WaveNetLayerArray (const LayerArrayConfig& config)
    : rechannel (config.inputSize, config.channels, false),
      headRechannel (config.channels, config.headSize, config.headBias)
{
    for (auto dilation : config.dilations)
    {
        auto& layer = layers.emplace_back (config.conditionSize, config.channels, config.kernelSize,
                                           static_cast<std::size_t> (dilation));
        layer.setNumFrames (tileFrames);
        layerBuffers.emplace_back (config.channels, layer.getSpan() + tileFrames);
    }
}

void WaveNetLayerArray::setWeights (const float*& cursor)
{
    rechannel.setWeights (cursor);

    for (auto& layer : layers)
        layer.setWeights (cursor);

    headRechannel.setWeights (cursor);
}

void WaveNetLayerArray::clearHistory()
{
    // The write position can stay where it is, as every column is now zero.
    for (auto& buffer : layerBuffers)
        buffer.setZero();
}

void WaveNetLayerArray::prepareForFrames (std::size_t frames)
{
    if (framesSinceRewind + frames <= tileFrames)
        return;

    for (std::size_t i = 0; i < layers.size(); ++i)
    {
        auto& buffer = layerBuffers[i];
        // Keeps the last span of frames before the write position. With a span of 6 and 200 frames
        // since the last rewind, columns 200 to 205 move to 0 to 5, and writing goes on at column
        // 6. Copying forwards suits the overlap, because the destination lies in front.
        std::copy (buffer.column (framesSinceRewind), buffer.column (getStart (i)), buffer.data());
    }

    // Only after the loop, since getStart depends on it.
    framesSinceRewind = 0;
}

void WaveNetLayerArray::process (const TensorView& input, const TensorView& condition, TensorView& head,
                                 TensorView* output, TensorView& headOutput)
{
    const auto frames = condition.getNumColumns();
    const auto last = layers.size() - 1;

    prepareForFrames (frames);
    rechannel.process (frames, input.data(), layerBuffers[0].column (getStart (0)), 0);

    for (std::size_t i = 0; i < last; ++i)
        layers[i].process (layerBuffers[i], condition, head, &layerBuffers[i + 1], getStart (i), getStart (i + 1));

    // The last layer's output has no history here, so it starts at column 0.
    layers[last].process (layerBuffers[last], condition, head, output, getStart (last), 0);
    headRechannel.process (frames, head.data(), headOutput.data(), 0);
    framesSinceRewind += frames;
}
