#include "ui/editor/StoredProgramLoader.h"

#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "korvex/product/ParameterIndex.h"
#include "korvex/product/TraceText.h"
#include "korvex/product/keys/ProgramKeys.h"

namespace
{
/** A value that a compressor trace was captured with, and where each compressor takes it. */
struct TracedValue
{
    int source, firstTarget, secondTarget;
};

using namespace ParameterIndex;

constexpr TracedValue tracedValues[] {
    { compressorTracerKnee, compressorTraceModelKnee, compressor2TraceModelKnee },
    { compressorTracerAttack, compressorTraceModelAttack, compressor2TraceModelAttack },
    { compressorTracerRelease, compressorTraceModelRelease, compressor2TraceModelRelease },
    { compressorTracerRatio, compressorTraceModelRatio, compressor2TraceModelRatio },
};

void makeModuleRun (KorvexProfilerAudioProcessor& processor, ModuleId module)
{
    auto& status = *processor.getParameters()[ModuleDescriptions::get (module).statusParameterIndex];

    if (processor.getModulePosition (module) == 0)
    {
        processor.insertModule (module, processor.getHighestModulePosition() + 1);
    }
    else if (status.getValue() < 0.5f)
    {
        status.beginChangeGesture();
        status.setValueNotifyingHost (1.0f);
        status.endChangeGesture();
    }
}

void loadCompressorTrace (KorvexProfilerAudioProcessor& processor, const Halden::Program& trace,
                          const std::string& reference, bool intoSecond)
{
    processor.setProgramMetadataWithUndo (intoSecond ? ProgramKeys::compressor2Model : ProgramKeys::compressorModel,
                                          reference);

    for (const auto& value : tracedValues)
    {
        auto& target = *processor.getParameters()[intoSecond ? value.secondTarget : value.firstTarget];
        target.setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, trace.getParameterValue (value.source)));
    }

    makeModuleRun (processor, intoSecond ? ModuleId::compressor2 : ModuleId::compressor);
}
} // namespace

Halden::Result loadPresetNow (KorvexProfilerAudioProcessor& processor, const StoredProgramRequest& request)
{
    const auto* program = processor.bankStore->getManager (request.type).findProgram (request.bank, request.name);

    if (program == nullptr)
        return Halden::Result::success();

    if (request.type == ProgramType::userPreset || request.type == ProgramType::userTrace)
    {
        processor.loadProgram (*program);
        return Halden::Result::success();
    }

    const auto reference = TraceReference { request.bank, request.name }.toText();

    if (! TraceReference::parse (reference))
        return Halden::Result::failure ("This trace cannot be loaded while its name or its folder's name contains "
                                        "the character \"|\". Please rename it.");

    if (request.type == ProgramType::compressorTrace)
    {
        loadCompressorTrace (processor, *program, reference, request.forSecondCompressor);
    }
    else
    {
        processor.setProgramMetadataWithUndo (ProgramKeys::saturationModel, reference);
        makeModuleRun (processor, ModuleId::color);
    }

    return Halden::Result::success();
}
