/*
 * Carries a block through the path around the gain computer. The dry input is set aside, the input
 * gain is applied, and a high-passed copy of the result becomes the side chain. The derived class
 * then compresses the signal in place, and the output mix adds the dry signal back. Parameter
 * changes are turned into ready linear factors beforehand, so rendering only multiplies by them.
 */
#include "korvex/modules/dynamics/compressor/KorvexCompressorModel.h"

#include "halden/dsp/Decibels.h"
#include "halden/dsp/VectorOperations.h"
#include "korvex/product/StageRanges.h"

namespace Halden
{
namespace
{
/** An empirical fit of the linear gain that restores the loudness. */
double estimateMakeUpGain (float thresholdDb, float ratio)
{
    // The floor keeps the base of the power positive at a threshold of 0 dB. As an example, -20 dB
    // at 4:1 gives 20^0.219 * 2.916, a gain of about 5.6 or 15 dB.
    const double depthDb = std::max (-thresholdDb, 0.01f);
    return std::pow (depthDb, 0.287 * std::pow (ratio, -0.195261)) * (0.927 * std::log (ratio) + 1.63127);
}
} // namespace

KorvexCompressorModel::KorvexCompressorModel (std::string processorName, float sampleRate)
    : ModuleProcessor (std::move (processorName), Index::count, 2, 2, sampleRate)
{
    // The 1 Hz is only a starting value; the side-chain frequency parameter replaces it when it is
    // applied.
    for (auto& filter : sideChainFilters)
        filter.init (MatchedBiquad::Type::highPass, 1.0f, MatchedBiquad::butterworthQ, sampleRate);

    // "Ratio" has no range here because its meaning depends on the model: the feed-forward models
    // map the normalised value themselves, and the 1176 redefines it with a range.
    defineParameters ({
        { Index::status, "Status", 1.0f },
        { Index::inputLevel, "Input Level", 0.5f, { -18.0f, 18.0f } },
        { Index::threshold, "Threshold", 1.0f, { -40.0f, 0.0f } },
        { Index::ratio, "Ratio", 0.5f },
        { Index::attack, "Attack", 1.0f, { 0.5f, 400.0f } },
        { Index::release, "Release", 1.0f, { 1.0f, 2000.0f } },
        { Index::knee, "Knee", 0.0f, { 0.0f, 30.0f } },
        { Index::sideChainFrequency, "SideChain HP Frequency", 0.0f, StageRanges::sideChainHighPassHz },
        { Index::outputLevel, "Output Level", 0.5f, { -18.0f, 18.0f } },
        { Index::dryLevel, "Dry Level", 0.0f },
        { Index::wetLevel, "Wet Level", 1.0f },
        { Index::stereoLink, "Stereo Link", 0.0f },
        { Index::autoMakeupGain, "Auto Makeup Gain", 0.0f },
        { Index::autoMakeupOffset, "Auto Makeup Offset", 1.0f, { -18.0f, 0.0f } },
        { Index::smoothing, "SmoothingParam", 0.0f },
        { Index::invRatioAttackFF, "InvRatioAttackFF", 1.0f },
        { Index::invRatioAttackFB, "InvRatioAttackFB", 0.0f },
        { Index::invRatioReleaseFF, "InvRatioReleaseFF", 1.0f },
        { Index::invRatioReleaseFB, "InvRatioReleaseFB", 0.0f },
    });
}

// The two meters are stored separately, so a reader on another thread may see the left gain of one
// block with the right gain of another.
void KorvexCompressorModel::showGains (StereoPair gains)
{
    meterLeft = gains.left;
    meterRight = gains.right;
}

// The automatic make-up replaces "Output Level" instead of adding to it. Its offset ends at 0 dB,
// so it can only lower the estimate. The ratio comes from a pure virtual method, so this must not
// be reached from this class's constructor.
double KorvexCompressorModel::computeOutputGain() const
{
    if (! isParameterOn (Index::autoMakeupGain))
        return decibelsToGain (getParameterPlainValue (Index::outputLevel));

    return estimateMakeUpGain (getParameterPlainValue (Index::threshold), getMakeUpRatio())
           * decibelsToGain (getParameterPlainValue (Index::autoMakeupOffset));
}

void KorvexCompressorModel::applyParameter (int index)
{
    const float value = getParameterPlainValue (index);

    switch (index)
    {
        case Index::inputLevel: inputGain = decibelsToGain (value); break;
        case Index::dryLevel: dryLevel = value; break;
        case Index::wetLevel: wetLevel = value; break;

        case Index::sideChainFrequency:
            for (auto& filter : sideChainFilters)
                filter.setFrequency (value);
            break;

        // Each of these enters the output gain, so any change recomputes it as a whole. Threshold
        // and ratio matter here only while the automatic make-up is on.
        case Index::threshold:
        case Index::ratio:
        case Index::outputLevel:
        case Index::autoMakeupGain:
        case Index::autoMakeupOffset: outputGain = computeOutputGain(); break;

        default: break;
    }
}

void KorvexCompressorModel::sampleRateChanged (float rate)
{
    for (auto& filter : sideChainFilters)
        filter.setSampleRate (rate);
}

// Sets the largest block that can be rendered, since the side-chain and dry copies are written
// without a check against the buffers' size.
void KorvexCompressorModel::maximumBlockSizeChanged (int numSamples)
{
    sideChainBuffers.setSize (numSamples);
    dryBuffers.setSize (numSamples);
}

void KorvexCompressorModel::resetState()
{
    for (auto& filter : sideChainFilters)
        filter.reset();

    sideChainBuffers.clear();
    dryBuffers.clear();
}

void KorvexCompressorModel::splitInput (int channel, const double* input, double* output, int numSamples)
{
    // The dry copy comes first: if input and output are the same buffer, scaling overwrites the
    // input, and the dry signal would then carry the input gain.
    std::copy_n (input, numSamples, dryBuffers.getBuffer (channel));
    vectorScaleCopy (inputGain, input, output, numSamples);
}

void KorvexCompressorModel::mixOutput (int channel, double* output, int numSamples) const
{
    // The output or make-up gain applies to the compressed signal only. The dry part bypasses both
    // input and output gain, and the two levels are independent, so they need not add up to 1.
    vectorMix (outputGain * wetLevel, dryLevel, output, dryBuffers.getBuffer (channel), output, numSamples);
}

void KorvexCompressorModel::renderMono (const double* input, double* output, int numSamples)
{
    // Comes before any processing so that new gains and levels hold from the block's first sample.
    applyPendingParameters();

    splitInput (0, input, output, numSamples);
    // The side chain is filtered from the output buffer, after the input gain, so raising the
    // input by 6 dB also drives the signal 6 dB further towards the threshold. It has to happen
    // before the compression overwrites that buffer.
    sideChainFilters[0].process (output, sideChainBuffers.getBuffer (0), numSamples);
    compressMono (sideChainBuffers.getBuffer (0), output, numSamples);
    mixOutput (0, output, numSamples);
}

void KorvexCompressorModel::renderStereo (const double* inLeft, const double* inRight, double* outLeft,
                                          double* outRight, int numSamples)
{
    applyPendingParameters();

    splitInput (0, inLeft, outLeft, numSamples);
    splitInput (1, inRight, outRight, numSamples);
    // Both side chains must be complete before the compression, because linking lets one channel's
    // level affect the other's gain.
    MatchedBiquad::processPair (sideChainFilters[0], outLeft, sideChainBuffers.getBuffer (0), sideChainFilters[1],
                                outRight, sideChainBuffers.getBuffer (1), numSamples);
    compressStereo (sideChainBuffers.getBuffer (0), sideChainBuffers.getBuffer (1), outLeft, outRight, numSamples);
    mixOutput (0, outLeft, numSamples);
    mixOutput (1, outRight, numSamples);
}
} // namespace Halden
