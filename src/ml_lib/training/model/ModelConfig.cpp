/*
 * Converts a model's "config" between JSON and ModelConfig, and refuses models over the training
 * limits. Reading checks the limits last, so a config that fromJson returns has passed them; one
 * filled in by hand has not. Writing applies the same fixed layer kind as reading, so both
 * directions describe the same network.
 */
#include "ml_lib/training/model/ModelConfig.h"

#include "ml_lib/runtime/JsonFields.h"
#include "ml_lib/runtime/ModelFile.h"

namespace
{
using Json = nlohmann::json;

const Json layerKind { { "activation", "Tanh" }, { "gated", false } };

void checkTrainable (const ModelConfig& model)
{
    checkLayerArrays (model.layers);

    // An array counts once for itself and once for each dilation: two arrays of ten dilations make
    // 2 * (1 + 10) = 22 stages. Exactly mostStages still passes.
    std::size_t stages = 0;

    for (const auto& array : model.layers)
        stages += 1 + array.dilations.size();

    if (stages > ModelConfig::mostStages)
        throw std::runtime_error ("The model has too many layers to be trained");

    if (model.preIrSize > modelFrameLimit || model.postIrSize > modelFrameLimit)
        throw std::runtime_error ("The model's impulse response is too long to be trained");
}
} // namespace

ModelConfig ModelConfig::fromJson (const Json& config)
{
    ModelConfig model;
    model.postIrSize = JsonFields::countOr (config, "post_ir_size", 0);
    model.preIrSize = JsonFields::countOr (config, "pre_ir_size", 0);
    model.precomp = JsonFields::valueOr (config, "precomp", false);
    model.headScale = JsonFields::member (config, "head_scale").get<float>();

    for (auto entry : JsonFields::member (config, "layers").get<std::vector<Json>>())
    {
        // Overwrites whatever activation and gating the entry named, before it is parsed. The
        // entry is a copy, so the caller's document stays as it was.
        entry.update (layerKind);
        model.layers.push_back (readLayerArrayConfig (entry));
    }

    checkTrainable (model);
    return model;
}

Json ModelConfig::toJson() const
{
    Json config {
        { "head", nullptr }, { "head_scale", headScale }, { "layers", Json::array() }, { "precomp", precomp }
    };

    for (const auto& array : layers)
    {
        Json entry { { "input_size", array.inputSize },   { "condition_size", array.conditionSize },
                     { "head_size", array.headSize },     { "channels", array.channels },
                     { "kernel_size", array.kernelSize }, { "dilations", array.dilations },
                     { "head_bias", array.headBias } };
        entry.update (layerKind);
        config["layers"].push_back (std::move (entry));
    }

    // fromJson reads a missing size as 0, so leaving out the key keeps the value.
    if (postIrSize > 0)
        config["post_ir_size"] = postIrSize;

    if (preIrSize > 0)
        config["pre_ir_size"] = preIrSize;

    return config;
}
