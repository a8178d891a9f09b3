/*
 * Writes the result of a trace into a program as metadata texts and normalised parameter
 * positions, and reads the mode back from such a program. Compressor and signal chain share
 * addCompressor, and the signal chain adds its EQ text; an individual model carries only its model
 * text. One table links modes and type names in both directions.
 */
#include "korvex/tracing/preset/TracedProgram.h"

#include "korvex/product/ParameterIndex.h"
#include "korvex/product/TraceText.h"
#include "korvex/product/keys/ProgramKeys.h"
#include "korvex/tracing/compressor/CompressorLaws.h"

namespace
{
struct PresetType
{
    TraceMode mode;
    const char* name;
};

// Needs a row for each TraceMode, since makeTracedProgram uses the row that it finds without
// testing for the end.
constexpr PresetType presetTypes[] { { TraceMode::signalChain, ProgramValues::signalChainPreset },
                                     { TraceMode::compressor, ProgramValues::compressorPreset },
                                     { TraceMode::individualModel, ProgramValues::modelPreset } };

struct LinearParameter
{
    int index;
    float bottom, top;
};

constexpr LinearParameter threshold { ParameterIndex::compressorThreshold, -40, 0 };
constexpr LinearParameter outputLevel { ParameterIndex::compressorOutputLevel, -18, 18 };
constexpr LinearParameter knee { ParameterIndex::compressorTracerKnee, 0, 30 };
constexpr LinearParameter attack { ParameterIndex::compressorTracerAttack, 0.5f, 400 };
constexpr LinearParameter release { ParameterIndex::compressorTracerRelease, 1, 2000 };

constexpr float fullSmoothingMs = 400;

// Maps a value linearly to 0..1 and clamps what lies outside. A threshold of -10 dB gives (-10 +
// 40) / 40 = 0.75, and -50 dB gives 0.
void setPlainValue (Halden::Program& program, LinearParameter parameter, float value)
{
    const float position = (value - parameter.bottom) / (parameter.top - parameter.bottom);
    program.setParameterValue (parameter.index, std::clamp (position, 0.0f, 1.0f));
}

/** The ratio parameter is a slope coefficient. A negative ratio times its factor can pass the end of the range. */
float getRatioPosition (const CompressorFitValues& fit)
{
    // The factor scales the slope coefficient, not the ratio: a ratio of 4 has the coefficient (1
    // - 0.25) * 0.5 = 0.375, which is then multiplied.
    const float ratio = compressorRatioFromCoefficient ((1 - 1 / fit.ratio) * 0.5f * fit.ratioFactor);
    // Ratio 1 lands at 0 and ratio 2 at 0.25. Negative ratios fill the upper half: -2 gives 0.75,
    // -1 gives 1, and -0.5 would give 1.5 without the clamp.
    return std::clamp ((1 - 1 / ratio) * 0.5f, 0.0f, 1.0f);
}

void addCompressor (Halden::Program& program, const CompressorFitValues& fit)
{
    // The shorter time of each pair becomes the knob; the description holds how both relate to it.
    const float attackMs = std::min (fit.attackFb, fit.attackFf);
    const float releaseMs = std::min (fit.releaseFb, fit.releaseFf);

    // Each share is the knob's time divided by the path's own, so the faster path has 1. With 10
    // ms feed-forward and 40 ms feedback the knob takes 10 ms and the shares are 1 and 0.25.
    const CompressorTraceValues shares { .attackShareFeedForward = attackMs / fit.attackFf,
                                         .attackShareFeedback = attackMs / fit.attackFb,
                                         .releaseShareFeedForward = releaseMs / fit.releaseFf,
                                         .releaseShareFeedback = releaseMs / fit.releaseFb,
                                         .detectorSmoothing = fit.tau / fullSmoothingMs };

    program.setMetadataValue (ProgramKeys::tracerCompressorDescription, encodeCompressorTrace (shares));
    program.setMetadataValue (ProgramKeys::compressorModel, ProgramValues::modelTracer);

    setPlainValue (program, threshold, fit.threshold);
    setPlainValue (program, outputLevel, fit.outputGain);
    setPlainValue (program, knee, fit.knee);
    setPlainValue (program, attack, attackMs);
    setPlainValue (program, release, releaseMs);
    program.setParameterValue (ParameterIndex::compressorTracerRatio, getRatioPosition (fit));
}
} // namespace

Halden::Program makeTracedProgram (Halden::Program program, const TraceOutcome& trace)
{
    const auto* type = std::ranges::find (presetTypes, trace.mode, &PresetType::mode);
    program.setMetadataValue (ProgramKeys::tracerPresetType, type->name);

    if (trace.mode == TraceMode::individualModel)
    {
        program.setMetadataValue (ProgramKeys::tracerSaturationDescription, trace.modelText);
        program.setMetadataValue (ProgramKeys::saturationModel, ProgramValues::modelTracer);
    }
    else
    {
        addCompressor (program, trace.fit);
    }

    if (trace.mode == TraceMode::signalChain)
        program.setMetadataValue (ProgramKeys::matchingEq, trace.matchingEqText);

    // Comes last, so that the defaults include every value set above; a later change would differ
    // from them.
    program.storeCurrentAsDefaults();
    return program;
}

std::optional<TraceMode> findTraceMode (const Halden::Program& program)
{
    for (const auto& type : presetTypes)
        if (program.getMetadataValue (ProgramKeys::tracerPresetType) == type.name)
            return type.mode;

    return std::nullopt;
}
