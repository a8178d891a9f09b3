/*
 * Fills a table from chain indices to module parameters in the constructor, which send then only
 * reads. The helpers for the equalisers, compressors, delay and reverb spell out the order of one
 * module's controls, and they all end in add, which appends one target for each model it is given.
 * Nothing here asks which model is in use, so a value goes to all the models listed for its index.
 * The table holds plain component pointers, so the modules must outlive it.
 */
#include "korvex/engine/ParameterRoutes.h"

namespace Halden
{
ParameterRoutes::ParameterRoutes (ChainModules& modules)
{
    using namespace ChainIndex;

    addEq (modules.getModels (ModuleId::eq1), preEqControls, preEqShapes, preEqSlopes);
    addEq (modules.getModels (ModuleId::eq2), postEqControls, postEqShapes, postEqSlopes);
    addEq (modules.getModels (ModuleId::eq3), eq3Controls, eq3Shapes, eq3Slopes);

    addCompressor (modules.getModels (ModuleId::compressor), compressorControls, compressorTraceValues,
                   compressorTracerControls);
    addCompressor (modules.getModels (ModuleId::compressor2), compressor2Controls, compressor2TraceValues,
                   compressor2TracerControls);

    addDelay (modules.getModels (ModuleId::delay));
    addReverb (modules.getModels (ModuleId::reverb));

    // These have all their controls in the chain's order, after their own switch.
    constexpr std::pair<ModuleId, int> plainRuns[] {
        { ModuleId::color, preampControls },      { ModuleId::shaper, transientDesignerControls },
        { ModuleId::deesser, deesserControls },   { ModuleId::limiter, limiterControls },
        { ModuleId::clipper, clipperControls },   { ModuleId::lofi, lofiControls },
        { ModuleId::cassette, cassetteControls }, { ModuleId::gate, gateControls },
    };

    for (const auto& [module, firstControl] : plainRuns)
    {
        // The run starts at 1 because parameter 0 is the switch, which has a chain index of its
        // own. A module with 7 parameters thus fills 6 chain indices. The count is taken from the
        // first model, so there must be at least one, and the others must number their parameters
        // alike.
        const auto models = modules.getModels (module);
        addRun (firstControl, models, 1, models.front().component->getNumParameters() - 1);
    }
}

void ParameterRoutes::send (int chainIndex, float value) const
{
    // The index is not checked here, so it must lie between 0 and ChainIndex::count - 1. The
    // complement suits only values from 0 to 1.
    for (const auto& target : targets[static_cast<std::size_t> (chainIndex)])
        target.component->setParameterValue (target.index, target.takesComplement ? 1.0f - value : value);
}

void ParameterRoutes::addEq (Models eq, int controls, int shapes, int slopes)
{
    using Index = KorvexEqModel::Index;

    addRun (controls, eq, Index::highPassStatus, Index::lowPassSlope);
    addRun (shapes, eq, Index::band1Shape, Index::band3Shape);
    addRun (slopes, eq, Index::band1Order, Index::band3Order);
}

void ParameterRoutes::addCompressor (Models models, int controls, int traceValues, int tracerControls)
{
    using Index = KorvexCompressorModel::Index;

    // The models before ownTrace share one set of controls. The traced ones are left out of it and
    // get the same module parameters from tracerControls instead.
    const auto stockModels = models.first (CompressorModelIndex::ownTrace);
    int next = controls;

    // The counter runs on from call to call, so the order of the calls is the order of the chain
    // indices. For the first compressor it goes from 37 to 49, which has to be
    // compressorStereoLink.
    const auto addNext = [&] (Models receivers, std::initializer_list<int> moduleIndices)
    {
        addList (next, receivers, moduleIndices);
        next += static_cast<int> (moduleIndices.size());
    };

    addNext (models, { Index::inputLevel, Index::threshold });
    addNext (stockModels, { Index::ratio, Index::attack, Index::release, Index::knee });
    addNext (models, { Index::autoRelease });
    addNext (stockModels, { Index::sideChainFrequency });
    addNext (models, { Index::outputLevel, Index::autoMakeupGain, Index::autoMakeupOffset });
    addMix (next++, stockModels, Index::dryLevel, Index::wetLevel);
    addNext (models, { Index::stereoLink });

    addRun (traceValues, models, Index::smoothing, Index::invRatioReleaseFB);

    // Each traced model has its own set of the controls that the stock models share.
    next = tracerControls;

    for (const std::size_t traced : { CompressorModelIndex::ownTrace, CompressorModelIndex::savedTrace })
    {
        // Each round uses six chain indices, five controls and a mix. For the first compressor
        // that is 92 to 97 and then 98 to 103, so preLimiterOutputLevel can follow at 104.
        const auto model = models.subspan (traced, 1);
        addNext (model, { Index::ratio, Index::attack, Index::release, Index::knee, Index::sideChainFrequency });
        addMix (next++, model, Index::dryLevel, Index::wetLevel);
    }
}

void ParameterRoutes::addDelay (Models delay)
{
    // The mix takes 107 and the nine controls after it 108 to 116, which is why reverbControls
    // starts at 117.
    addMix (ChainIndex::delayControls, delay, DelayParameter::dryLevel, DelayParameter::wetLevel);
    addList (ChainIndex::delayControls + 1, delay,
             { DelayParameter::delayTime, DelayParameter::delayTempo, DelayParameter::bpmSync, DelayParameter::feedback,
               DelayParameter::highPassFrequency, DelayParameter::lowPassFrequency, DelayParameter::modulationDepth,
               DelayParameter::modulationRate, DelayParameter::pingPong });
}

void ParameterRoutes::addReverb (Models reverb)
{
    using Index = KorvexConvolutionReverbProcessor::Index;

    addMix (ChainIndex::reverbControls, reverb, Index::dry, Index::wet);
    addList (ChainIndex::reverbControls + 1, reverb,
             { Index::preDelay, Index::decay, Index::highPassFrequency, Index::lowPassFrequency,
               Index::modulationFactor, Index::modulationRate });
}

void ParameterRoutes::addList (int firstChainIndex, Models models, std::initializer_list<int> moduleIndices)
{
    for (const int moduleIndex : moduleIndices)
        add (firstChainIndex++, models, moduleIndex);
}

void ParameterRoutes::addRun (int firstChainIndex, Models models, int first, int last)
{
    for (int moduleIndex = first; moduleIndex <= last; ++moduleIndex)
        add (firstChainIndex++, models, moduleIndex);
}

// One chain value sets two module levels: a mix of 0.25 sends 0.75 to the dry level and 0.25 to
// the wet one.
void ParameterRoutes::addMix (int chainIndex, Models models, int dryIndex, int wetIndex)
{
    add (chainIndex, models, dryIndex, true);
    add (chainIndex, models, wetIndex);
}

void ParameterRoutes::add (int chainIndex, Models models, int moduleIndex, bool takesComplement)
{
    // The checked access throws for an index outside the table, so a layout that runs too far
    // fails during construction and not in send.
    for (const auto& model : models)
        targets.at (static_cast<std::size_t> (chainIndex))
            .push_back ({ model.component, moduleIndex, takesComplement });
}
} // namespace Halden
