#pragma once

#include "support/ModelDocuments.h"

/** Two small arrays with a receptive field of 17, and segments of 256 samples. */
inline nlohmann::json makeSmallRequest (int inputs = 1)
{
    const std::vector layers { support::makeLayerArray (inputs, inputs, 6, 3, 3, { 1, 2 }, false),
                               support::makeLayerArray (6, inputs, 3, 1, 3, { 4, 1 }, true) };
    return { { "config", { { "layers", layers }, { "head_scale", 0.5 } } }, { "samplerate", 1500 } };
}
