/*
 * Each sample sets its own gain, with no attack or release: renderMono() squares it, reads a gain
 * in decibels from the curve and multiplies. The loop also fills the buffers behind the getters,
 * and two followers then run over the reductions and the output for the meters.
 * applyPendingParameters() comes before the loop, so one curve and one output gain serve the whole
 * block. The buffers must already hold numSamples, which maximumBlockSizeChanged() sees to.
 */
#include "korvex/modules/dynamics/KorvexClipperProcessor.h"

#include <limits>

namespace Halden
{
namespace
{
constexpr float widestHardKneeDb = 0.02f;
constexpr double reductionMeterMs = 300.0;
constexpr double outputMeterMs = 200.0;
} // namespace

KorvexClipperProcessor::KorvexClipperProcessor (float sampleRate)
    : ModuleProcessor ("Clipper", Index::count, 1, 1, sampleRate),
      curve (0.0f, std::numeric_limits<float>::infinity(), 0.0f, widestHardKneeDb),
      reductionFollower (reductionMeterMs, reductionMeterMs, sampleRate),
      outputFollower (outputMeterMs, outputMeterMs, sampleRate)
{
    defineParameters ({
        { Index::status, "Status", 1.0f },
        { Index::ceiling, "Celing", 1.0f },
        { Index::softness, "Softness", 0.0f },
        { Index::outputGain, "OutputGain", 0.25f },
    });

    notifyAllValues();
}

void KorvexClipperProcessor::applyParameter (int /*index*/)
{
    // The index is ignored because the knee depends on the ceiling as well as the softness. A
    // ceiling of 0.5 is -18 dB, and a softness of 0.5 then gives a knee of 0.5 * -2 * -18 = 18 dB.
    // At a ceiling of 0 dB the knee is 0 whatever the softness.
    const float ceilingDb = ceilingDbFromNormalised (getParameterValue (Index::ceiling));

    // At its widest, the knee ends at full scale.
    curve.setThreshold (ceilingDb);
    curve.setKnee (getParameterValue (Index::softness) * -2.0f * ceilingDb);
    outputGain = decibelsToGain (outputGainDbFromNormalised (getParameterValue (Index::outputGain)));
}

void KorvexClipperProcessor::sampleRateChanged (float rate)
{
    reductionFollower.setSampleRate (rate);
    outputFollower.setSampleRate (rate);
}

void KorvexClipperProcessor::maximumBlockSizeChanged (int numSamples)
{
    for (auto* holder : { &gains, &reductionsDb, &inputCopy, &clippedCopy })
        holder->setSize (numSamples);
}

void KorvexClipperProcessor::resetState()
{
    reductionFollower.reset();
    outputFollower.reset();
}

void KorvexClipperProcessor::renderMono (const double* input, double* output, int numSamples)
{
    applyPendingParameters();
    std::copy_n (input, numSamples, inputCopy.getBuffer());

    double* gainOut = gains.getBuffer();
    double* reductionOut = reductionsDb.getBuffer();
    double* clippedOut = clippedCopy.getBuffer();

    for (int i = 0; i < numSamples; ++i)
    {
        const auto sample = static_cast<float> (input[i]);
        const float gainDb = curve.getGainDbForPower (sample * sample);
        // Exactly 0 dB skips the conversion and gives exactly 1.
        const float gain = gainDb == 0.0f ? 1.0f : decibelsToGainPerSample (gainDb);

        gainOut[i] = gain;
        // The sign is turned for the meter: a gain of -6 dB is stored as 6.
        reductionOut[i] = -gainDb;
        clippedOut[i] = gain * input[i];
        output[i] = gain * outputGain * sample;
    }

    reductionFollower.processBlock (reductionOut, numSamples);
    outputFollower.processBlock (output, numSamples);
}

void KorvexClipperProcessor::renderMonoBypassed (const double* input, double* output, int numSamples)
{
    // Without this, getGainBuffer() would go on showing the last block that was clipped.
    std::fill_n (gains.getBuffer(), numSamples, 1.0);
    ModuleProcessor::renderMonoBypassed (input, output, numSamples);
}
} // namespace Halden
