/*
 * Stores a copy of the current program as a trace in the bank manager of its mode, then loads what
 * the user goes on with. A signal chain is loaded as stored. The other modes empty the trace's
 * description in the copy and name the saved trace by bank and name instead. The application sees
 * none of this until the final load.
 */
#include "korvex/tracing/preset/TraceSaving.h"

#include "korvex/product/ParameterIndex.h"
#include "korvex/product/TraceText.h"
#include "korvex/product/keys/ProgramKeys.h"

namespace
{
// A saved compressor trace is played by a model with knobs of its own.
constexpr std::pair<int, int> tracerToSavedModel[] {
    { ParameterIndex::compressorTracerRatio, ParameterIndex::compressorTraceModelRatio },
    { ParameterIndex::compressorTracerAttack, ParameterIndex::compressorTraceModelAttack },
    { ParameterIndex::compressorTracerRelease, ParameterIndex::compressorTraceModelRelease },
    { ParameterIndex::compressorTracerKnee, ParameterIndex::compressorTraceModelKnee }
};

// Runs after the save, because it empties the description that the stored trace needs to keep.
void replaceTraceByReference (Halden::Program& program, const TraceSaveRequest& request)
{
    const auto reference = TraceReference { request.bank, request.name }.toText();
    program.setMetadataValue (ProgramKeys::tracerPresetType, ProgramValues::userPreset);

    if (request.mode == TraceMode::individualModel)
    {
        program.setMetadataValue (ProgramKeys::tracerSaturationDescription, "");
        program.setMetadataValue (ProgramKeys::saturationModel, reference);
        return;
    }

    program.setMetadataValue (ProgramKeys::tracerCompressorDescription, "");

    // Positions are copied unscaled, so both knobs of a pair must read a position alike for the
    // setting to survive.
    for (const auto& [source, destination] : tracerToSavedModel)
        program.setParameterValue (destination, program.getParameterValue (source));

    program.setMetadataValue (ProgramKeys::compressorModel, reference);
}
} // namespace

ProgramBankManager& getTraceManager (ProgramBankManagerStore& store, TraceMode mode)
{
    if (mode == TraceMode::signalChain)
        return store.getUserTracesManager();

    return mode == TraceMode::compressor ? store.getCompressorTracesManager() : store.getTracerModelsManager();
}

juce::String saveCurrentTrace (Halden::juce_ext::AudioApplication& application, ProgramBankManagerStore& store,
                               const TraceSaveRequest& request)
{
    auto program = application.currentProgram;

    for (const auto& [key, text] : request.attributes)
        program.setMetadataValue (key, text);

    auto& target = getTraceManager (store, request.mode);

    // Returning here leaves the application's program as it was and creates no folders.
    if (auto error = target.saveProgram (program, request.bank, request.name); error.isNotEmpty())
        return error;

    for (auto* manager : store.getAllManagers())
        manager->createFolder (request.bank);

    // If the lookup of a signal chain finds nothing, the copy with the new attributes is loaded.
    if (request.mode != TraceMode::signalChain)
        replaceTraceByReference (program, request);
    else if (const auto* saved = target.findProgram (request.bank, request.name))
        program = *saved;

    application.loadProgram (program);
    return {};
}
