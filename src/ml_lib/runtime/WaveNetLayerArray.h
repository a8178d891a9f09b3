#pragma once

#include "ml_lib/runtime/LayerArrayConfig.h"
#include "ml_lib/runtime/WaveNetLayer.h"

/** A stack of layers with their histories. Each layer keeps its span plus one tile, allocated at construction. */
class WaveNetLayerArray
{
public:
    /** The most frames of one call: few enough for a layer's input, output and skip sum to stay in the cache. */
    static constexpr std::size_t tileFrames = 256;

    explicit WaveNetLayerArray (const LayerArrayConfig& config);

    void setWeights (const float*& cursor);
    void scaleHead (float factor) { headRechannel.scale (factor); }
    void clearHistory();

    /** Runs as many frames as the condition has columns. The layers add to `head`, which is then mixed into
        `headOutput`; `output` takes the last layer's residual and may be null. */
    void process (const TensorView& input, const TensorView& condition, TensorView& head, TensorView* output,
                  TensorView& headOutput);

private:
    void prepareForFrames (std::size_t frames);
    std::size_t getStart (std::size_t layer) const { return layers[layer].getSpan() + framesSinceRewind; }

    Conv1x1 rechannel, headRechannel;
    std::vector<WaveNetLayer> layers;
    std::vector<TensorView> layerBuffers;
    std::size_t framesSinceRewind = 0;
};
