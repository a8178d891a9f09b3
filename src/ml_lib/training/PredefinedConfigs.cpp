/*
 * Holds a table of named model presets and expands an entry into a full configuration. A preset
 * stores only what differs between models, and getPredefinedConfig derives the sizes of both layer
 * arrays from it. The position of an entry matters as well as its name, because names are listed
 * in table order.
 */
#include "ml_lib/training/PredefinedConfigs.h"

#include <algorithm>

namespace
{
constexpr std::int64_t to64[] { 1, 2, 4, 8, 16, 32, 64 };
// Carries on where to64 stops, then runs through all dilations again. Together the two make 7 + 13
// = 20 layers with the same dilations as to512 used twice.
constexpr std::int64_t restThenTo512[] { 128, 256, 512, 1, 2, 4, 8, 16, 32, 64, 128, 256, 512 };
constexpr std::int64_t to512[] { 1, 2, 4, 8, 16, 32, 64, 128, 256, 512 };
constexpr std::int64_t to1024[] { 1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024 };

constexpr float headScale = 0.02f;

/** Two layer arrays, of which the second has half the channels. */
struct Preset
{
    // The table fills these by position: a lone 128 after the dilations sets postIrSize, while 0,
    // 128 sets preIrSize.
    std::string_view name;
    std::size_t inputs, channels, kernelSize;
    std::span<const std::int64_t> firstDilations, secondDilations;
    std::size_t postIrSize = 0, preIrSize = 0;
    bool precomp = false;
};

// New entries belong at the end: inserting one earlier would renumber the configurations and shift
// the default, which is picked by index.
constexpr Preset presets[] {
    { "EWA_FEATHER", 2, 8, 3, to64, restThenTo512 },
    { "EWA_FEATHER_NO_GAIN_RED", 1, 8, 3, to64, restThenTo512 },
    { "EWA_LIGHT", 2, 12, 3, to64, restThenTo512 },
    { "EWA_LIGHT_WITH_PRECOMP", 2, 12, 3, to64, restThenTo512, 0, 0, true },
    { "EWA_STANDARD", 2, 16, 3, to512, to512 },
    { "EWA_STANDARD_NO_GAIN_RED", 1, 16, 3, to512, to512 },
    { "EWA_STANDARD_WITH_IR", 2, 16, 3, to512, to512, 128 },
    { "EWA_STANDARD_WITH_LONG_IR", 2, 16, 3, to512, to512, 1024 },
    { "EWA_LONG", 2, 16, 3, to1024, to1024 },
    { "EWA_HEAVY", 2, 24, 3, to512, to512 },
    { "EWA_LONGANDHEAVY", 2, 24, 3, to1024, to1024 },
    { "EWA_DEEP", 2, 16, 6, to512, to512 },
    { "EWA_STANDARD_WITH_PRE_IR", 2, 16, 3, to512, to512, 0, 128 },
    { "EWA_STANDARD_WITH_PRE_AND_POST_IR", 2, 16, 3, to512, to512, 128, 128 },
};

constexpr const Preset& standardPreset = presets[4];
} // namespace

std::vector<std::string_view> getPredefinedConfigNames()
{
    std::vector<std::string_view> names;

    for (const auto& preset : presets)
        names.push_back (preset.name);

    return names;
}

ModelConfig getPredefinedConfig (std::string_view name)
{
    // The match is exact, including case.
    const auto* found = std::ranges::find (presets, name, &Preset::name);
    const auto& preset = found != std::end (presets) ? *found : standardPreset;

    // The arrays have to fit together. With 16 channels, the first has a head of 8, equal to the
    // channels of the second, and the second takes 16 inputs and ends in a head of 1. Halving is
    // an integer division, so channel counts should be even.
    const LayerArrayConfig first { .inputSize = preset.inputs,
                                   .conditionSize = preset.inputs,
                                   .headSize = preset.channels / 2,
                                   .channels = preset.channels,
                                   .kernelSize = preset.kernelSize,
                                   .dilations = { preset.firstDilations.begin(), preset.firstDilations.end() } };

    const LayerArrayConfig second { .inputSize = preset.channels,
                                    .conditionSize = preset.inputs,
                                    .headSize = 1,
                                    .channels = preset.channels / 2,
                                    .kernelSize = preset.kernelSize,
                                    .dilations = { preset.secondDilations.begin(), preset.secondDilations.end() },
                                    .headBias = true };

    return { { first, second }, headScale, preset.postIrSize, preset.preIrSize, preset.precomp };
}
