/*
 * Builds the table of modules that ties each one to its status, controls, place in the chain, lock
 * and model entries. Controls are given as runs of host indices, which describe() expands and
 * pairs with their profile indices; describeEq() first works out the runs of an EQ block.
 * ProfileLoader uses the result to find what a locked module owns, so a control or model entry
 * that is left out here is overwritten by a profile despite the lock.
 */
#include "korvex/product/ModuleDescriptions.h"

#include "korvex/product/ParameterBlocks.h"
#include "korvex/product/ProfileLayout.h"
#include "korvex/product/keys/ProgramKeys.h"
#include "korvex/product/keys/SessionKeys.h"

namespace
{
ModuleDescription describe (ModuleId id, const char* name, int status, const char* lockKey,
                            const std::vector<ParameterRun>& runs, std::vector<std::string> modelKeys = {})
{
    // The id is also the index into modulePositions, so the enum and that table must keep the same
    // order. The status stays outside the lists of controls, and its profile index may be
    // negative.
    ModuleDescription module { .id = id,
                               .name = name,
                               .statusParameterIndex = status,
                               .profileStatusIndex = ProfileLayout::getProfileIndex (status),
                               .positionKey = ProgramKeys::modulePositions[static_cast<std::size_t> (id)].key,
                               .lockKey = lockKey,
                               .parameterIndices = {},
                               .profileParameterIndices = {},
                               .modelKeys = std::move (modelKeys) };

    for (const auto& run : runs)
    {
        // Both ends of a run belong to it, so a single parameter is written with the same index
        // twice.
        for (int index = run.first; index <= run.last; ++index)
        {
            // A control that profiles do not have enters neither list. The two lists therefore
            // stay parallel, with the same place in each naming the same control.
            if (const int profileIndex = ProfileLayout::getProfileIndex (index); profileIndex >= 0)
            {
                module.parameterIndices.push_back (index);
                module.profileParameterIndices.push_back (profileIndex);
            }
        }
    }

    return module;
}

ModuleDescription describeEq (ModuleId id, const char* name, const EqParameterBlock& eq, const char* lockKey)
{
    // The shapes and slopes of the bands have runs of their own, apart from the other controls,
    // and the last band marks where each ends.
    const auto lastBand = eq.getBand (EqParameterBlock::numBands - 1);
    const std::vector<ParameterRun> runs { { eq.firstControl, eq.getLowPass().slope },
                                           { eq.firstShape, lastBand.shape },
                                           { eq.firstSlope, lastBand.slope } };

    return describe (id, name, eq.status, lockKey, runs);
}

std::array<ModuleDescription, numModules> buildTable()
{
    using namespace ParameterIndex;
    using namespace ProgramKeys;
    using namespace SessionKeys;

    // The runs rely on the order in ParameterIndex: whatever is numbered between two ends belongs
    // to the module. COLOR needs a second run for its drive and level link, and COMPRESSOR one for
    // its traced blocks, while COMPRESSOR 2 covers both in one run. Model entries are listed with
    // their descriptions, so that a lock keeps the two together.
    return {
        describeEq (ModuleId::eq1, "EQ 1", eqParameterBlocks[0], lockControlsPreEq),
        describe (ModuleId::color, "COLOR", preampStatus, lockControlsPreamp,
                  { { preampDrive, preampLevel }, { preampDriveLevelLink, preampDriveLevelLink } },
                  { saturationModel, tracerSaturationDescription }),
        describe (ModuleId::shaper, "SHAPER", transientDesignerStatus, lockControlsTransientDesigner,
                  { { transientDesignerOutputGain, transientDesignerBandpass } }),
        describe (ModuleId::compressor, "COMPRESSOR", compressorStatus, lockControlsCompressor,
                  { { compressorInputLevel, compressorMix }, { compressorTracerRatio, compressorTraceModelMix } },
                  { compressorModel, tracerCompressorDescription }),
        describe (ModuleId::deesser, "DEESSER", deesserStatus, lockControlsDeesser,
                  { { deesserOutputGain, deesserBandpass } }),
        describeEq (ModuleId::eq2, "EQ 2", eqParameterBlocks[1], lockControlsPostEq),
        describe (ModuleId::delay, "DELAY", delayStatus, lockControlsDelay, { { delayMix, delayPingPongMode } },
                  { delayModel }),
        describe (ModuleId::reverb, "REVERB", reverbStatus, lockControlsReverb, { { reverbMix, reverbModulationRate } },
                  { reverbModel }),
        describe (ModuleId::limiter, "LIMITER", limiterStatus, lockControlsLimiter,
                  { { limiterThreshold, limiterCeiling } }),
        describe (ModuleId::clipper, "CLIPPER", clipperStatus, lockControlsClipper,
                  { { clipperCeiling, clipperOutputGain } }),
        describeEq (ModuleId::eq3, "EQ 3", eqParameterBlocks[2], lockControlsEq3),
        describe (ModuleId::compressor2, "COMPRESSOR 2", compressor2Status, lockControlsCompressor2,
                  { { compressor2InputLevel, compressor2TraceModelMix } },
                  { compressor2Model, tracerCompressor2Description }),
        describe (ModuleId::lofi, "LOFI", lofiStatus, lockControlsLofi, { { lofiQuality, lofiMix } }),
        describe (ModuleId::cassette, "CASSETTE", cassetteStatus, lockControlsCassette,
                  { { cassetteDrive, cassetteHiss } }),
        describe (ModuleId::gate, "GATE", gateStatus, lockControlsGate,
                  { { gateAttack, gateInSidechainHighPassCutoff } }),
    };
}
} // namespace

const std::array<ModuleDescription, numModules>& ModuleDescriptions::getAll()
{
    // Built on the first call, which C++ makes safe between threads, and kept until the program
    // ends, so callers may hold pointers to its elements.
    static const auto table = buildTable();
    return table;
}
