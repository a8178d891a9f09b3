/*
 * Passes the current program's parameters and entries on to the engine. Parameters are mapped by
 * index and clamped, while entries are sorted by key. Model and description entries depend on each
 * other: a model decides whether its trace comes from the program's own description or from a
 * bank, and a description is passed on only while its model uses it. The program is only read
 * here, so whatever is resolved or replaced reaches the engine alone.
 */
#include "korvex/processor/program/EngineBinding.h"

#include "korvex/product/ParameterIndex.h"
#include "korvex/product/TraceText.h"
#include "korvex/product/keys/ProgramKeys.h"

using Halden::Json;

namespace
{
constexpr float highestResolutionType = 2.0f;

TraceFinder findIn (const ProgramBankManager& manager)
{
    // The finder holds a reference to the manager, so it must not outlive it. Here it is used up
    // within the call that resolves the name.
    return [&manager] (const TraceReference& reference)
    { return manager.copyProgram (reference.bank, reference.program); };
}

bool isResponseKey (const std::string& key)
{
    return key == ProgramKeys::delayModel || key == ProgramKeys::reverbModel;
}

bool isPositionKey (const std::string& key)
{
    return std::ranges::any_of (ProgramKeys::modulePositions, [&] (const auto& module) { return key == module.key; });
}
} // namespace

EngineBinding::EngineBinding (const Halden::Program& currentProgram, Halden::KorvexTracer& engineToDrive,
                              ProgramBankManagerStore& bankStore)
    : program (currentProgram),
      engine (engineToDrive),
      store (bankStore)
{
}

void EngineBinding::sendParameter (int hostIndex, float value) const
{
    if (! parameterBinder.isSourceIndexBound (hostIndex))
        return;

    // One parameter runs from 0 to 2 and the others from 0 to 1, so a value of 1.5 passes for the
    // first and becomes 1 for the rest.
    const float highest = hostIndex == ParameterIndex::lofiResolutionType ? highestResolutionType : 1.0f;
    engine.setParameterValue (parameterBinder.getTargetIndex (hostIndex), std::clamp (value, 0.0f, highest));
}

Halden::Result EngineBinding::validateEntry (const std::string& key, const Json& value) const
{
    // The engine judges only keys that its own defaults contain; any other key passes, as it means
    // nothing to the engine.
    return engine.getDefaultsProgram().hasMetadata (key) ? engine.checkProgramEntry (key, value)
                                                         : Halden::Result::success();
}

void EngineBinding::sendEntry (const std::string& key, const Json& value) const
{
    using namespace ProgramKeys;

    // Keys that match no branch are ignored, so an entry the engine should receive needs a branch
    // here.
    if (key == compressorModel)
        sendCompressorModel (compressorModel, tracerCompressorDescription, value);
    else if (key == compressor2Model)
        sendCompressorModel (compressor2Model, tracerCompressor2Description, value);
    else if (key == saturationModel)
        sendColourModel (value);
    else if (key == tracerCompressorDescription)
        sendDescription (compressorModel, key, value);
    else if (key == tracerCompressor2Description)
        sendDescription (compressor2Model, key, value);
    else if (key == tracerSaturationDescription)
        sendDescription (saturationModel, key, value);
    else if (isResponseKey (key) || isPositionKey (key))
        engine.setMetadataValue (key, value);
}

void EngineBinding::replaceUnknownResponses() const
{
    // The engine gets its own default in place of a model it rejects, while the program keeps the
    // name it was stored with.
    for (const auto* key : { ProgramKeys::delayModel, ProgramKeys::reverbModel })
        if (! validateEntry (key, program.getMetadataValue (key)))
            engine.setMetadataValue (key, engine.getDefaultsProgram().getMetadataValue (key));
}

// Here and for the colour, the description goes first, so that a model is never heard with the previous trace.
void EngineBinding::sendCompressorModel (const char* modelKey, const char* descriptionKey, const Json& model) const
{
    const auto name = Halden::json::asString (model);

    // The tracer model takes the description stored in the program, and the two models named below
    // get none. Any other name is looked up among the bank's traces.
    if (name == ProgramValues::modelTracer)
        engine.setMetadataValue (descriptionKey, program.getMetadataValue (descriptionKey));
    else if (name != ProgramValues::model1176 && name != ProgramValues::modelSsl)
        engine.setMetadataValue (descriptionKey,
                                 resolveCompressorTraceToRaw (name, findIn (store.getCompressorTracesManager())));

    engine.setMetadataValue (modelKey, model);
}

void EngineBinding::sendColourModel (const Json& model) const
{
    constexpr auto descriptionKey = ProgramKeys::tracerSaturationDescription;
    const auto name = Halden::json::asString (model);

    // Unlike the compressors, the default name also takes the program's own description, so only
    // the remaining names are looked up in the bank.
    if (name == ProgramValues::defaultName || name == ProgramValues::modelTracer)
        engine.setMetadataValue (descriptionKey, program.getMetadataValue (descriptionKey));
    else
        engine.setMetadataValue (descriptionKey,
                                 resolveSaturationTraceReference (name, findIn (store.getTracerModelsManager())));

    engine.setMetadataValue (ProgramKeys::saturationModel, model);
}

void EngineBinding::sendDescription (const char* modelKey, const std::string& descriptionKey, const Json& value) const
{
    // With another model chosen, the engine may hold a trace from the bank, which this description
    // would overwrite. Nothing is lost by skipping it, since switching to the tracer model reads
    // the description from the program again. The program must therefore hold the current model
    // before its description is sent.
    if (program.getMetadataText (modelKey) == ProgramValues::modelTracer)
        engine.setMetadataValue (descriptionKey, value);
}
