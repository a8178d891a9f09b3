/*
 * Computes one shaping gain per sample in the core, multiplies the audio by it and passes the
 * result through an optional limiter. Parameters are written straight into the core's fields,
 * which the render loops read, so pending changes are applied before a loop starts. Stereo shares
 * one detector and one gain but has a limiter for each channel. After each block, and after a
 * reset, the core's display gain is copied to an atomic for the meter.
 */
#include "korvex/modules/dynamics/KorvexTransientDesignerProcessor.h"

namespace Halden
{
namespace
{
// In decibels per unit of the envelope.
constexpr double largestAttackAmount = 120.0;
constexpr double largestSustainAmount = 192.0 / 4.5;

// This is a position within core.sideChainRangeHz, so it has to change along with that range for
// the default frequency to stay the same.
constexpr float positionOf600Hz = 0.11468813f;
} // namespace

KorvexTransientDesignerProcessor::KorvexTransientDesignerProcessor (float sampleRate)
    : ModuleProcessor ("Transient Shaper", Index::count, 2, 2, sampleRate)
{
    defineParameters ({
        { Index::status, "Status", 1.0f },
        { Index::outputGain, "Output Gain", 0.5f },
        { Index::attack, "Attack", 0.5f },
        { Index::sustain, "Sustain", 0.5f },
        { Index::sideChainFilter, "Sidechain Filter", 0.0f },
        { Index::sideChainFrequency, "Sidechain Filter Frequency", positionOf600Hz },
        { Index::limiter, "Limiter", 1.0f },
        { Index::bandpass, "Bandpass", 1.0f },
    });

    notifyAllValues();
}

void KorvexTransientDesignerProcessor::applyParameter (int index)
{
    const float value = getParameterValue (index);
    // Maps 0 to 1 onto -1 to 1, so the default of 0.5 gives an amount of 0. An attack of 0.75
    // gives 0.5 * 120 = 60 dB per unit, and one of 0.25 gives -60.
    const double bipolar = 2.0 * value - 1.0;

    switch (index)
    {
        case Index::outputGain: core.outputGain = decibelsToGain (core.outputGainRangeDb.at (value)); break;
        case Index::attack: core.attackAmount = bipolar * largestAttackAmount; break;
        case Index::sustain: core.sustainAmount = bipolar * largestSustainAmount; break;
        case Index::sideChainFilter: core.sideChainEnabled = isSwitchOn (value); break;
        case Index::limiter: core.limiterEnabled = isSwitchOn (value); break;

        case Index::sideChainFrequency:
            core.sideChainFilter.setFrequency (static_cast<float> (core.sideChainRangeHz.at (value)));
            break;

        case Index::bandpass:
            core.sideChainFilter.type =
                isSwitchOn (value) ? MatchedBiquad::Type::bandPass : MatchedBiquad::Type::highPass;
            // Assigning the type does not by itself renew the coefficients.
            core.sideChainFilter.computeCoefficients();
            break;

        default: break;
    }
}

void KorvexTransientDesignerProcessor::sampleRateChanged (float rate)
{
    core.setSampleRate (rate);
}

void KorvexTransientDesignerProcessor::resetState()
{
    core.reset();
    // Otherwise the meter would hold the last block's gain until the next render.
    displayGain = core.getDisplayGain();
}

void KorvexTransientDesignerProcessor::renderMono (const double* input, double* output, int numSamples)
{
    applyPendingParameters();

    for (int i = 0; i < numSamples; ++i)
        output[i] = limit (core.limiterLeft, input[i] * core.computeGain (input[i]));

    displayGain = core.getDisplayGain();
}

void KorvexTransientDesignerProcessor::renderStereo (const double* inLeft, const double* inRight, double* outLeft,
                                                     double* outRight, int numSamples)
{
    applyPendingParameters();

    for (int i = 0; i < numSamples; ++i)
    {
        // Both inputs are read before either output is written, so the outputs may overwrite the
        // inputs.
        const double left = inLeft[i], right = inRight[i];
        // The detector hears the mean of the signed samples: 0.8 and 0 give 0.4, while 0.5 and
        // -0.5 give 0.
        const double gain = core.computeGain ((left + right) * 0.5);

        outLeft[i] = limit (core.limiterLeft, left * gain);
        outRight[i] = limit (core.limiterRight, right * gain);
    }

    displayGain = core.getDisplayGain();
}
} // namespace Halden
