/*
 * Turns a parsed JSON document into a playable model. readWaveNetModel checks the version and
 * architecture, gathers one LayerArrayConfig per entry of "layers", and hands everything to the
 * WaveNetModel constructor. The helpers here settle JSON types and integer ranges; whether the
 * sizes fit together and match the number of weights is decided later, in that constructor.
 */
#include "ml_lib/runtime/ModelFile.h"

#include "ml_lib/runtime/JsonFields.h"

namespace
{
using Json = nlohmann::json;
using JsonFields::member;

constexpr float defaultSampleRate = 48000;

std::size_t toSize (const Json& value)
{
    const auto number = value.get<double>();

    // Written as a negation so that NaN fails too. The test has to precede the cast, which is
    // undefined for a double outside the target's range. Fractions are cut off: 2.9 becomes 2.
    if (! (number >= 0 && number <= std::numeric_limits<std::int32_t>::max()))
        throw std::runtime_error ("Model size out of range");

    return static_cast<std::size_t> (number);
}

std::size_t optionalSize (const Json& object, const char* key)
{
    // Zero means that the model has no such impulse response. The contains test is needed because
    // operator[] on a const object must not be given a missing key.
    return object.contains (key) ? toSize (object[key]) : 0;
}

const Json::array_t& toArray (const Json& value)
{
    // A range-for over a JSON object or a single number would run without complaint, so other
    // types have to be stopped here.
    if (! value.is_array())
        value.get<std::vector<double>>(); // throws the library's type error

    return value.get_ref<const Json::array_t&>();
}
} // namespace

LayerArrayConfig readLayerArrayConfig (const Json& entry)
{
    LayerArrayConfig config;

    for (const auto& dilation : toArray (member (entry, "dilations")))
        config.dilations.push_back (static_cast<std::int64_t> (toSize (dilation)));

    config.headBias = member (entry, "head_bias").get<bool>();
    config.kernelSize = toSize (member (entry, "kernel_size"));
    config.channels = toSize (member (entry, "channels"));
    config.headSize = toSize (member (entry, "head_size"));
    config.conditionSize = toSize (member (entry, "condition_size"));
    config.inputSize = toSize (member (entry, "input_size"));

    if (member (entry, "gated") == true)
        throw std::runtime_error ("Gated layers are not supported");

    if (member (entry, "activation") != "Tanh")
        throw std::runtime_error ("Only the Tanh activation is supported");

    return config;
}

std::unique_ptr<WaveNetModel> readWaveNetModel (const Json& document)
{
    const auto version = member (document, "version").get<std::string>();

    if (version != "0.5.0" && version != "0.5.1")
        throw std::runtime_error ("Unsupported model file version");

    const auto architecture = member (document, "architecture").get<std::string>();
    const auto& config = member (document, "config");
    const auto weights = member (document, "weights").get<std::vector<float>>();

    if (architecture != "WaveNet")
        throw std::runtime_error ("Unknown model architecture");

    std::vector<LayerArrayConfig> layers;

    for (const auto& entry : toArray (member (config, "layers")))
        layers.push_back (readLayerArrayConfig (entry));

    // Required in the file, but the constructor ignores the value and takes the scale from the
    // weights.
    const auto headScale = member (config, "head_scale").get<float>();
    const auto postIrSize = optionalSize (config, "post_ir_size");
    const auto preIrSize = optionalSize (config, "pre_ir_size");
    const auto sampleRate = document.value ("samplerate", defaultSampleRate);
    // Comparing with true makes a value of another type count as false, where get<bool> would
    // throw.
    const bool precomp = member (config, "precomp") == true;

    // The two sizes are far apart and not in the order of the weights, where the pre-IR comes
    // first; swapping them would still compile.
    return std::make_unique<WaveNetModel> (layers, headScale, postIrSize, weights, sampleRate, preIrSize, precomp);
}
