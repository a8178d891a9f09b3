/*
 * Lays out the parameters and metadata of the engine and of the chain, starting from the host's
 * parameters. Tables of index runs become binders, and the binders that map indices also decide
 * which definitions move from one layout to the next. Definitions go from host to engine, where
 * names and defaults are adjusted, and from engine to chain; each of the two adds parameters of
 * its own. The binders are built once, on first use, and shared by reference.
 */
#include "korvex/engine/ParameterLayouts.h"

#include "korvex/modules/ModuleProcessor.h"
#include "korvex/product/ParameterBlocks.h"
#include "korvex/product/PrototypeProgram.h"
#include "korvex/product/keys/ProgramKeys.h"

#include <span>

namespace Halden
{
namespace
{
/** The indices from first to last go, one to one, to those from the target on. */
struct IndexRun
{
    int first, last, target;
};

// A run is bound by counting, not by name, so source and target have to list the same parameters
// in the same order between its ends. A parameter added within a run on one side only would shift
// the rest of that run onto other targets, unless the run is split there. An index that no run
// covers stays unbound.
constexpr IndexRun hostToEngineRuns[] {
    { ParameterIndex::preEqStatus, ParameterIndex::deesserStatus, EngineIndex::preEqStatus },
    { ParameterIndex::masterEqStatus, ParameterIndex::masterEqStatus, EngineIndex::postEqStatus },
    { ParameterIndex::delayStatus, ParameterIndex::preampBass, EngineIndex::delayStatus },
    { ParameterIndex::preampTreble, ParameterIndex::reverbModulationRate, EngineIndex::preampTreble },
    { ParameterIndex::limiterThreshold, ParameterIndex::limiterCeiling, EngineIndex::limiterThreshold },
    { ParameterIndex::mixLevel, ParameterIndex::midSideProcessing, EngineIndex::mixLevel },
    { ParameterIndex::compressorTracerRatio, ParameterIndex::compressorTraceModelMix,
      EngineIndex::compressorTracerControls },
    { ParameterIndex::clipperStatus, ParameterIndex::gateInSidechainHighPassCutoff, EngineIndex::clipperStatus },
};

// The sources here are engine indices, so entries of engineOnlyParameters can pass too:
// preLimiterOutputLevel takes its definition on to the chain, decibel range included.
constexpr IndexRun engineToChainRuns[] {
    { EngineIndex::preEqStatus, EngineIndex::postEqStatus, ChainIndex::preEqStatus },
    { EngineIndex::delayStatus, EngineIndex::reverbStatus, ChainIndex::delayStatus },
    { EngineIndex::limiterStatus, EngineIndex::limiterStatus, ChainIndex::limiterStatus },
    { EngineIndex::preEqControls, EngineIndex::compressorMix, ChainIndex::preEqControls },
    { EngineIndex::transientDesignerControls, EngineIndex::postEqLowPassSlope, ChainIndex::transientDesignerControls },
    { EngineIndex::delayControls, EngineIndex::reverbModulationRate, ChainIndex::delayControls },
    { EngineIndex::preLimiterOutputLevel, EngineIndex::preLimiterOutputLevel, ChainIndex::preLimiterOutputLevel },
    { EngineIndex::limiterThreshold, EngineIndex::limiterCeiling, ChainIndex::limiterControls },
    { EngineIndex::compressorTracerControls, EngineIndex::compressorTraceModelMix,
      ChainIndex::compressorTracerControls },
    { EngineIndex::clipperStatus, EngineIndex::compressor2Mix, ChainIndex::clipperStatus },
    { EngineIndex::compressor2TracerControls, EngineIndex::gateSideChainCutoff, ChainIndex::compressor2TracerControls },
};

/** Host parameters that the engine names differently. It also calls the "MasterEq" the "PostEq". */
constexpr std::pair<int, const char*> engineNames[] {
    { ParameterIndex::preampTubeMix, "Preamp TubeMix" },
    { ParameterIndex::preampTapeMix, "Preamp TapeMix" },
    { ParameterIndex::delayPingPongMode, "Delay Ping Pong Mode" },
    { ParameterIndex::limiterLookAhead, "Limiter LookAhead" },
    { ParameterIndex::stereoLink, "Stereo Link" },
    { ParameterIndex::compressor2TraceModelSideChainFilter, "Compressor2TraceModel SideChainF" },
};

/** Host parameters that have another default in the engine. The EQs' filters follow a rule, below. */
constexpr std::pair<int, float> engineDefaults[] {
    { ParameterIndex::compressorThreshold, 0.5f },
    { ParameterIndex::transientDesignerBandpass, 1.0f },
    { ParameterIndex::masterEqHighPassFrequency, 0.5f },
    { ParameterIndex::delayPingPongMode, 0.5f },
    { ParameterIndex::limiterStatus, 1.0f },
    { ParameterIndex::limiterThreshold, 0.5f },
    { ParameterIndex::limiterLookAhead, 0.0f },
    { ParameterIndex::limiterCeiling, 0.5f },
    { ParameterIndex::stereoLink, 0.0f },
    { ParameterIndex::eq3Status, 1.0f },
    { ParameterIndex::compressor2Status, 1.0f },
    { ParameterIndex::compressor2Threshold, 0.5f },
    { ParameterIndex::lofiStatus, 1.0f },
    { ParameterIndex::cassetteStatus, 1.0f },
    { ParameterIndex::gateThreshold, 0.5f },
    { ParameterIndex::gateRange, 0.5f },
};

constexpr ParameterRange levelRangeDb { -18.0f, 18.0f };

constexpr ParameterDefinition engineOnlyParameters[] {
    { EngineIndex::status, "Status", 1.0f },
    { EngineIndex::preampMids, "Preamp Mids", 0.5f },
    { EngineIndex::preLimiterOutputLevel, "PreLimiter OutputLevel", 0.5f, levelRangeDb },
    { EngineIndex::regionStart, "Matching Region Start", 0.0f },
    { EngineIndex::regionPlayHead, "Matching Region Current PlayHead", 0.0f },
    { EngineIndex::regionEnd, "Matching Region End", 1.0f },
    { EngineIndex::referenceLevel, "Reference Level", 0.5f, levelRangeDb },
    { EngineIndex::directInputLevel, "Direct Input Level", 0.5f, levelRangeDb },
    { EngineIndex::directOutputLevel, "Direct Output Level", 0.5f, levelRangeDb },
};

constexpr ParameterDefinition chainOnlyParameters[] {
    { ChainIndex::status, "Status", 1.0f },
    { ChainIndex::compressorStereoLink, "Compressor StereoLink", 1.0f },
    { ChainIndex::compressor2StereoLink, "Compressor2 StereoLink", 1.0f },
    { ChainIndex::limiterStereoLink, "Limiter StereoLink", 0.5f },
};

/** What each compressor has of a trace: the end of the name, and the default. */
constexpr std::pair<const char*, float> traceValues[] {
    { "SmoothingParam", 0.0f },    { "InvRatioAttackFF", 1.0f },  { "InvRatioAttackFB", 0.0f },
    { "InvRatioReleaseFF", 1.0f }, { "InvRatioReleaseFB", 0.0f },
};

struct Definition
{
    std::string name;
    float defaultValue = 0.0f;
    ParameterRange range {};
};

using Definitions = std::map<int, Definition>;

ParameterBinder makeBinder (std::span<const IndexRun> runs)
{
    ParameterBinder binder;

    // Both ends belong to the run: { 10, 12, 40 } binds 10 to 40, 11 to 41 and 12 to 42.
    for (const auto& [first, last, target] : runs)
        for (int index = first; index <= last; ++index)
            binder.bindIndices (index, target + index - first);

    return binder;
}

/** What is bound takes its definition along to its target. The target's own parameters are added. */
Definitions carryOver (const Definitions& source, const ParameterBinder& binder,
                       std::span<const ParameterDefinition> ownParameters)
{
    Definitions target;

    // An unbound source index is dropped here, so leaving a parameter out of the runs also leaves
    // it out of the target's layout, unless the target defines it itself.
    for (const auto& [index, definition] : source)
        if (binder.isSourceIndexBound (index))
            target[binder.getTargetIndex (index)] = definition;

    // Written after the carried definitions, so at a shared index the target's own one replaces
    // what came from the source.
    for (const auto& own : ownParameters)
        target[own.index] = { own.name, own.defaultValue, own.range };

    return target;
}

// The steps before the last work on host indices, and later ones may overwrite earlier ones: the
// prototype's values, the rule for the EQs, then the two tables of exceptions. Only the final call
// moves the result to engine indices.
Definitions makeEngineDefinitions()
{
    constexpr std::string_view hostEqName = "MasterEq", engineEqName = "PostEq";
    Definitions byHostIndex;

    for (int index = 0; index < ParameterIndex::count; ++index)
    {
        const auto& parameter = getPrototypeProgram().getParameter (index);
        auto name = parameter.getName();

        // Just the start of the name changes: "MasterEq Gain" would become "PostEq Gain".
        if (name.starts_with (hostEqName))
            name.replace (0, hostEqName.size(), engineEqName);

        byHostIndex[index] = { name, parameter.defaultValue };
    }

    // Both pass filters of an EQ block default to a status of 1, and its bands to a frequency of
    // 0.5. Other EQ values keep the prototype's default unless engineDefaults, applied later,
    // changes them.
    for (const auto& eq : eqParameterBlocks)
    {
        byHostIndex[eq.getHighPass().status].defaultValue = 1.0f;
        byHostIndex[eq.getLowPass().status].defaultValue = 1.0f;

        for (int band = 0; band < EqParameterBlock::numBands; ++band)
            byHostIndex[eq.getBand (band).frequency].defaultValue = 0.5f;
    }

    for (const auto& [index, name] : engineNames)
        byHostIndex[index].name = name;

    for (const auto& [index, defaultValue] : engineDefaults)
        byHostIndex[index].defaultValue = defaultValue;

    return carryOver (byHostIndex, getHostToEngineBinder(), engineOnlyParameters);
}

void define (ProgrammableComponent& component, const Definitions& definitions)
{
    // A map iterates by ascending key, so parameters are defined in index order, whatever order
    // the tables have.
    for (const auto& [index, definition] : definitions)
        component.defineParameter (index, definition.name, definition.defaultValue, definition.range);
}

// The values take consecutive indices from the given one, in table order: for "Compressor" and
// index 50, CompressorSmoothingParam gets 50 and CompressorInvRatioReleaseFB gets 54. These five
// indices must be free for them.
void defineTraceValues (ProgrammableComponent& chain, int index, const std::string& compressorName)
{
    for (const auto& [name, defaultValue] : traceValues)
        chain.defineParameter (index++, compressorName + name, defaultValue);
}
} // namespace

const ParameterBinder& getHostToEngineBinder()
{
    // Built during the first call, which other threads calling at that moment wait for. Later
    // calls return the same object, so callers may keep the reference.
    static const auto binder = makeBinder (hostToEngineRuns);
    return binder;
}

const ParameterBinder& getEngineToChainBinder()
{
    static const auto binder = makeBinder (engineToChainRuns);
    return binder;
}

void defineEngineLayout (ProgrammableComponent& engine)
{
    define (engine, makeEngineDefinitions());

    for (const auto& [key, value] : getChainEntryDefaults())
        engine.addMetadata (key, value);

    engine.addMetadata (ProgramKeys::audioDirect, "");
    engine.addMetadata (ProgramKeys::audioReference, "");
    engine.addMetadata (ProgramKeys::outputMode, ProgramValues::outputStream);
    engine.addMetadata (ProgramKeys::matchingEqIRSize, ProgramValues::defaultMatchingEqIRSize);
}

void defineChainLayout (ProgrammableComponent& chain)
{
    using namespace ProgramKeys;

    // Two hops: the engine's definitions are made anew, then carried over by engine index.
    // Starting from them rather than from the host's gives the chain the engine's names and
    // defaults.
    define (chain, carryOver (makeEngineDefinitions(), getEngineToChainBinder(), chainOnlyParameters));
    defineTraceValues (chain, ChainIndex::compressorTraceValues, "Compressor");
    defineTraceValues (chain, ChainIndex::compressor2TraceValues, "Compressor2");

    for (const auto* key : { tracerSaturationDescription, matchingEq, delayModel, reverbModel })
        chain.addMetadata (key, "");

    // A module's position is metadata, not a parameter, so the index runs have no part in it.
    for (const auto& [key, defaultPosition] : modulePositions)
        chain.addMetadata (key, defaultPosition);
}
} // namespace Halden
