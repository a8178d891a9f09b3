#pragma once

#include "support/Signals.h"

#include <nlohmann/json.hpp>

// Model files for tests and benchmarks.
namespace support
{
inline nlohmann::json makeLayerArray (int inputs, int conditions, int channels, int heads, int kernelSize,
                                      const std::vector<int>& dilations, bool headBias)
{
    return { { "input_size", inputs },  { "condition_size", conditions }, { "channels", channels },
             { "head_size", heads },    { "kernel_size", kernelSize },    { "dilations", dilations },
             { "head_bias", headBias }, { "activation", "Tanh" } };
}

inline nlohmann::json makeModelDocument (const std::vector<nlohmann::json>& layers, const std::vector<float>& weights)
{
    return { { "version", "0.5.0" },
             { "architecture", "WaveNet" },
             { "config", { { "layers", layers }, { "head_scale", 0.02 } } },
             { "weights", weights } };
}

/** The shape that a capture trains, with random weights. */
inline nlohmann::json makeStandardModel()
{
    const std::vector dilations { 1, 2, 4, 8, 16, 32, 64, 128, 256, 512 };
    return makeModelDocument (
        { makeLayerArray (1, 1, 16, 8, 3, dilations, false), makeLayerArray (16, 1, 8, 1, 3, dilations, true) },
        makeNoise<float> (13802, 0.2));
}

/** A model that delays its input, all but linearly, and adds an offset for the high-pass to remove. */
inline nlohmann::json makeDelayModel (int delay, float offset = 0)
{
    // Rechannel; two taps and their bias; mixer; one-by-one and its bias; head and its bias; head scale.
    return makeModelDocument ({ makeLayerArray (1, 1, 1, 1, 2, { delay }, true) },
                              { 0.01f, 1, 0, 0, 0, 0, 0, 1, offset / 100, 100 });
}
} // namespace support
