#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

/** The shape of one stack of layers: an entry of a model file's "layers". */
struct LayerArrayConfig
{
    std::size_t inputSize = 1;
    std::size_t conditionSize = 1;
    std::size_t headSize = 1;
    std::size_t channels = 1;
    std::size_t kernelSize = 1;
    std::vector<std::int64_t> dilations; // one for each layer
    bool headBias = false;

    /** How many frames before the current one the array reads. */
    std::uint64_t getSpan() const;
    std::uint64_t getNumWeights() const;

    bool operator== (const LayerArrayConfig&) const = default;
};

/** An array's span and the length of a block may add up to this many frames. */
constexpr std::uint64_t modelFrameLimit = 65536;

/** Throws std::runtime_error unless the arrays fit together and are small enough to be built. */
void checkLayerArrays (std::span<const LayerArrayConfig> arrays);
