/*
 * Degrades each channel in a scratch buffer and then mixes the result with the untouched input.
 * The order is bit reduction with noise, a partly blended low-pass, and the sample rate reducer.
 * Pending parameter changes are applied at the start of a render call, to both channels, so they
 * stay alike even while only the first is rendered. The scratch buffers and the two blend shares
 * belong to the processor, while the signal memory belongs to the channels.
 */
#include "korvex/modules/colour/KorvexLofiProcessor.h"

float logInterpolate (float t, float low, float high)
{
    // The ends are exact: only the full rate itself lets the reducer pass the signal untouched.
    if (t <= 0 || t >= 1)
        return t <= 0 ? low : high;

    // Interpolates the logarithms: t = 0.5 between 1000 and 4000 gives 2000. Both ends must be
    // positive and low must not exceed high. The clamp catches float rounding that would step past
    // an end.
    return std::clamp (std::pow (10.0f, std::log10 (low) * (1 - t) + std::log10 (high) * t), low, high);
}

namespace Halden
{
namespace
{
constexpr float lowestRate = 1000, fullRate = SampleRateReducer::clockRate;
constexpr float lowestCutoff = 1000;
constexpr float mostNoiseInSteps = 0.5f;

void blend (const double* wet, const double* dry, double wetShare, double* output, int numSamples)
{
    // Each output sample depends only on inputs at the same index, so the output may be one of the
    // input buffers.
    for (int i = 0; i < numSamples; ++i)
        output[i] = wetShare * wet[i] + (1 - wetShare) * dry[i];
}
} // namespace

KorvexLofiProcessor::KorvexLofiProcessor (float sampleRate, std::uint32_t seed)
    : ModuleProcessor ("LoFi Processor", numParameters, 2, 2, sampleRate),
      channels { Channel (sampleRate, seed), Channel (sampleRate, seed + 1) }
{
    defineParameters ({ { status, "Status", 1 },
                        { quality, "Quality", 1 },
                        { antiAliasing, "Anti-Aliasing", 0.5f },
                        withPlainDefault (bits, "Bits", 16, 2, 16),
                        { resolution, "Resolution", 0 },
                        { resolutionType, "Resolution Type", 0 },
                        { mix, "Mix", 1 } });
    notifyAllValues();
}

void KorvexLofiProcessor::sampleRateChanged (float rate)
{
    for (auto& channel : channels)
        channel.lowPass.setSampleRate (rate);
}

void KorvexLofiProcessor::maximumBlockSizeChanged (int numSamples)
{
    degraded.setSize (numSamples);
    filtered.setSize (numSamples);
}

void KorvexLofiProcessor::resetState()
{
    for (auto& channel : channels)
    {
        // The low-pass starts afresh at every reset, whereas the reducer keeps running unless its
        // state is broken.
        channel.lowPass.reset();
        channel.reducer.resetIfNotFinite();
    }
}

void KorvexLofiProcessor::applyParameter (int index)
{
    const float value = getParameterValue (index);

    for (auto& [degrader, lowPass, reducer] : channels)
    {
        switch (index)
        {
            case quality:
                reducer.targetRate = logInterpolate (value, lowestRate, fullRate);
                // Half of an interpolated rate: 2000 / 2 = 1000 Hz at the bottom, and half the
                // full rate at the top.
                lowPass.setCutoff (logInterpolate (value, 2 * lowestCutoff, fullRate) / 2);
                break;

            case antiAliasing: filteredShare = value; break;
            // Takes the plain number of bits, from 2 to 16, not the normalised value.
            case bits: degrader.setBits (getParameterPlainValue (index)); break;
            case resolution: degrader.setNoiseAmount (mostNoiseInSteps * value); break;
            case resolutionType:
                // A host switch, but stored presets hold 2 for the Gaussian noise.
                degrader.noiseType = static_cast<LofiDegrader::NoiseType> (
                    value > 1 ? static_cast<int> (value) : static_cast<int> (getValueTextIndex (value, 2)));
                break;
            case mix: wetShare = value; break;
            default: break;
        }
    }
}

void KorvexLofiProcessor::renderChannel (Channel& channel, const double* input, double* output, int numSamples)
{
    // Both channels use the same scratch buffers in turn, so nothing in them may be relied on
    // after this call.
    double* wet = degraded.getBuffer();

    std::copy_n (input, numSamples, wet);
    channel.degrader.processBlock (wet, numSamples);
    channel.lowPass.processBlock (wet, filtered.getBuffer(), numSamples);
    // A share of 0 keeps the unfiltered signal and 1 takes the low-pass alone. The filter runs in
    // both cases, so its state stays current when the share changes.
    blend (filtered.getBuffer(), wet, filteredShare, wet, numSamples);
    channel.reducer.process (wet, numSamples);
    // The input has only been read up to this point, so it still serves as the dry signal even
    // when output is the same buffer.
    blend (wet, input, wetShare, output, numSamples);
}

void KorvexLofiProcessor::renderMono (const double* input, double* output, int numSamples)
{
    applyPendingParameters();
    renderChannel (channels[0], input, output, numSamples);
}

void KorvexLofiProcessor::renderStereo (const double* inLeft, const double* inRight, double* outLeft, double* outRight,
                                        int numSamples)
{
    applyPendingParameters();
    renderChannel (channels[0], inLeft, outLeft, numSamples);
    renderChannel (channels[1], inRight, outRight, numSamples);
}
} // namespace Halden
