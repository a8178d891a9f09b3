#include "fuzz/targets/Target.h"

#include "korvex/modules/colour/SaturationTracerModel.h"
#include "korvex/product/keys/ProgramKeys.h"
#include "ml_lib/runtime/ModelFile.h"
#include "support/ModelDocuments.h"

namespace fuzz
{
namespace
{
using Halden::Json;

constexpr int blockSize = 256;
constexpr std::uint64_t mostMadeUpWeights = 20000;

/** A change of shape is nearly always refused for the number of weights. So a model without any gets its number. */
void completeWeights (Json& model)
{
    if (model.contains ("weights"))
        return;

    const auto& config = model.at ("config");
    auto count = config.value ("pre_ir_size", 0u) + std::uint64_t (1) + config.value ("post_ir_size", 0u);

    for (const auto& layers : config.at ("layers"))
        count += readLayerArrayConfig (layers).getNumWeights();

    model["weights"] = support::makeNoise<float> (std::min (count, mostMadeUpWeights), 0.2);
}

Json makeShape (const std::vector<Json>& layers, const Json& patch)
{
    auto model = support::makeModelDocument (layers, {});
    model.erase ("weights");
    model.merge_patch (patch);
    return model;
}

/** A model file is loaded into the colour module and played. */
class ModelTarget final : public Target
{
public:
    Inputs makeSeeds() override
    {
        using support::makeLayerArray;

        const auto twoArrays = makeShape (
            { makeLayerArray (1, 1, 16, 8, 3, { 1, 2 }, false), makeLayerArray (16, 1, 8, 1, 3, { 4 }, true) },
            { { "samplerate", 44100 }, { "delay_compensation", 2.5 } });

        const auto withResponses =
            makeShape ({ makeLayerArray (2, 2, 3, 1, 2, { 1, 64 }, true) },
                       { { "version", "0.5.1" },
                         { "samplerate", 96000 },
                         { "delay_compensation", -3 },
                         { "config", { { "pre_ir_size", 20 }, { "post_ir_size", 300 }, { "precomp", true } } } });

        return { support::makeDelayModel (7).dump(), twoArrays.dump(), withResponses.dump() };
    }

    bool run (const std::string& input) override
    {
        auto text = input;
        bool isPlayable = false;

        try
        {
            auto model = Halden::json::parse (input).value();
            completeWeights (model);
            text = model.dump();
            isPlayable = readWaveNetModel (model) != nullptr;
        }
        catch (const std::exception&)
        {
            // The module must refuse it by itself.
        }

        Halden::SaturationTracerModel module (48000);
        module.setMaximumBlockSize (blockSize);
        module.setMetadataValue (ProgramKeys::saturationModel, text);

        for (const int length : { blockSize, 1, blockSize - 1, 0, blockSize })
        {
            auto signal = support::makeNoise (blockSize, 0.5);
            module.processMono (signal.data(), signal.data(), length);
        }

        require (std::isfinite (module.getLatency()), "the latency is finite");
        return isPlayable;
    }
};
} // namespace

std::unique_ptr<Target> createModelTarget()
{
    return std::make_unique<ModelTarget>();
}
} // namespace fuzz
