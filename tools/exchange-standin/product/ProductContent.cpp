#include "exchange-standin/product/ProductContent.h"

#include "korvex/exchange/EntityTypes.h"
#include "korvex/presets/banks/ProgramBankManager.h"
#include "korvex/presets/banks/ProgramFileKey.h"
#include "korvex/product/ParameterIndex.h"
#include "korvex/product/PrototypeProfileBinder.h"
#include "korvex/product/PrototypeProgram.h"
#include "korvex/product/TraceText.h"
#include "korvex/product/keys/ProgramKeys.h"

namespace standin
{
namespace
{
/** The smallest neural model that colours a sound: tanh (drive * x) / drive. */
std::string makeSoftClipper (float drive)
{
    const Json layerArray { { "input_size", 1 },   { "condition_size", 1 }, { "channels", 1 },
                            { "head_size", 1 },    { "kernel_size", 2 },    { "dilations", { 1 } },
                            { "head_bias", true }, { "activation", "Tanh" } };

    // Input gain; two taps and their bias; mixer; one-by-one and its bias; head and its bias; head scale.
    const std::vector<float> weights { drive, 0, 1, 0, 0, 0, 0, 1 / drive, 0, 1 };

    return Json {
        { "version", "0.5.0" },
        { "architecture", "WaveNet" },
        { "config", { { "layers", Json::array ({ layerArray }) }, { "head_scale", 1 } } },
        { "weights", weights }
    }.dump();
}

const char* getPresetType (const std::string& entityType)
{
    if (entityType == EntityTypes::compressor)
        return ProgramValues::compressorPreset;

    // Every type other than a compressor or an individual model counts as a signal chain.
    return entityType == EntityTypes::individualModel ? ProgramValues::modelPreset : ProgramValues::signalChainPreset;
}

std::string makeTraceFile (const Item& item, const ProgramBankManager& encoder)
{
    // Seeded with the name, so an item gets the same values each time its file is made, and items
    // with different names usually differ.
    juce::Random variation (juce::String (item.name).hashCode64());

    auto program = Halden::Program::createFromPrototype (item.name, getProcessorPrototypeProgram());
    program.setUserId (item.ownerId);
    program.setMetadataValue (ProgramKeys::tracerPresetType, getPresetType (item.entityType));

    for (const auto& [key, value] : item.metadata.items())
        program.setMetadataValue (key, value);

    // A signal chain passes this check and the next, and so gets both a compressor and a
    // saturation trace. A compressor gets just the first and an individual model just the second.
    if (item.entityType != EntityTypes::individualModel)
    {
        program.setMetadataValue (ProgramKeys::compressorModel, ProgramValues::modelTracer);
        program.setMetadataValue (ProgramKeys::tracerCompressorDescription, encodeCompressorTrace ({}));
        program.setParameterValue (ParameterIndex::compressorTracerRatio, variation.nextFloat());
    }

    if (item.entityType != EntityTypes::compressor)
    {
        program.setMetadataValue (ProgramKeys::saturationModel, ProgramValues::modelTracer);
        // nextFloat stays below 1, so the drive lies between 1 and just under 4 and is never the
        // zero that would break the division.
        program.setMetadataValue (ProgramKeys::tracerSaturationDescription,
                                  makeSoftClipper (1 + 3 * variation.nextFloat()));
    }

    // Has to follow all the changes above, so that the defaults include them.
    program.storeCurrentAsDefaults();
    return encoder.encodePayload (program.toJsonText()).value();
}

std::string makeBankDocument (const Pack& pack)
{
    const PrototypeProfileBinder profiles;
    auto programs = Json::array();

    // emplace_back adds an empty element and returns a reference to it, which toJson fills in
    // place.
    for (const auto& name : pack.presetNames)
        Halden::Program::createFromPrototype (name, profiles.getProfilePrototype()).toJson (programs.emplace_back());

    return Json {
        { "Name", pack.name },
        { "Application", { { "Name", profiles.getProfileDescriptor().getDisplayName() } } },
        { "Programs", programs }
    }.dump();
}
} // namespace

CatalogueContent makeProductContent()
{
    // A manager without a folder, which only ciphers.
    const auto encoder =
        std::make_shared<ProgramBankManager> (juce::File(), "", getPrototypeProgram(), nullptr, getProgramFileKey());

    // The function shares ownership of the encoder, which therefore lives as long as any copy of
    // the function does.
    return { [encoder] (const Item& item) { return makeTraceFile (item, *encoder); }, makeBankDocument };
}
} // namespace standin
