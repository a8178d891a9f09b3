#include "korvex/tracing/model/ModelDocument.h"

#include "ml_lib/runtime/ModelDelay.h"
#include "ml_lib/runtime/ModelFile.h"

#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>

void addDelayCompensation (nlohmann::json& model)
{
    constexpr std::size_t blocksInOneSecond = 12;
    const int delay = measureModelDelay (*readWaveNetModel (model), blocksInOneSecond);
    model["delay_compensation"] = delay;
}

void addPostImpulseResponse (nlohmann::json& model, std::span<const float> taps)
{
    auto& config = model.at ("config");
    auto& weights = model.at ("weights");
    jassert (! config.contains ("post_ir_size"));

    config["post_ir_size"] = taps.size();

    for (const float tap : taps)
        weights.push_back (tap);
}
