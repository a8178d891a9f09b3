/*
 * Runs a convolution reverb as a module: program entries choose its response, parameters set its
 * controls, and the render methods pass each block to it. The constructor brings the stage from
 * its construction rate to the real one before it defines the parameters and the response entry.
 * Later rate changes reach the stage first and the response after it, because the response is
 * converted to the rate that the stage reports.
 */
#include "korvex/modules/space/KorvexConvolutionReverbProcessor.h"

#include "halden/dsp/Decibels.h"
#include "halden/dsp/convolution/KernelAnalysis.h"
#include "korvex/product/ProductFolders.h"
#include "korvex/product/StageRanges.h"

namespace Halden
{
namespace
{
constexpr float stageConstructionRate = 44100;
constexpr float boostDbPerSecond = 1.25f;
} // namespace

void KorvexConvolutionReverbProcessor::KernelNormalizer::normalize (float* left, int leftLength, float* right,
                                                                    int rightLength, float sampleRate)
{
    // The longer side sets the length for both, and silence at the end does not count, so padding
    // in a file earns no boost.
    const int length =
        std::max (lengthWithoutTrailingZeros (left, leftLength), lengthWithoutTrailingZeros (right, rightLength));
    const float seconds = static_cast<float> (length) / sampleRate;
    // A 4 second response is raised by 5 dB, while one of a second or less keeps a gain of 1.
    const float boost = seconds > 1 ? decibelsToGain (boostDbPerSecond * seconds) : 1.0f;

    // The boost is shared but the unit-sum gain is each side's own, so a level difference between
    // the two sides is evened out.
    vectorScale (boost * unitSumGain (left, leftLength), left, leftLength);
    vectorScale (boost * unitSumGain (right, rightLength), right, rightLength);
}

// The response entry keeps a reference to the reverb and already calls it while it is built, so
// the reverb must stay declared ahead of it.
KorvexConvolutionReverbProcessor::KorvexConvolutionReverbProcessor (std::string processorName, float sampleRate,
                                                                    Loading loading, ReverbPaths paths)
    : ModuleProcessor (std::move (processorName), parameterCount, 2, 2, sampleRate),
      reverb (stageConstructionRate, paths),
      response (responseKey, getReverbIRDescriptor(), reverb, loading)
{
    reverb.setKernelNormalizer (std::make_unique<KernelNormalizer>());
    // Has to come before any response is loaded, since the load converts to the rate that the
    // stage has at that moment.
    reverb.setSampleRate (sampleRate);

    // The status keeps its placeholder, whose default of 0.5 means on.
    defineParameters ({
        { inputLevel, "Input Level", 0.5f, { -18, 18 } },
        { preDelay, "Pre Delay", 0, { 0, 500 } },
        { earlyReflections, "Early Reflections", 1 },
        { decay, "Decay", 0.5f },
        { shimmerFactor, "Shimmer Factor", 0 },
        { shimmerDelay, "Shimmer Delay", 0.25f, { 0, 2000 } },
        { shimmerMode, "Shimmer Mode", 0 },
        { modulationFactor, "Modulation Factor", 0 },
        { modulationRate, "Modulation Rate", 0.25f, StageRanges::reverbModulationRateHz },
        { highPassFrequency, "HPF", 0, { 10, 5000 } },
        { lowPassFrequency, "LPF", 1, { 500, 22000 } },
        { dry, "Dry", 1 },
        { wet, "Wet", 0.5f },
        { outputLevel, "Output level", 0.5f, { -18, 18 } },
    });
    addMetadata (responseKey, defaultResponse);
    notifyAllValues();
}

std::shared_ptr<const IRDescriptor> KorvexConvolutionReverbProcessor::getReverbIRDescriptor()
{
    return IRDescriptor::getShared (getReverbArchiveFile());
}

void KorvexConvolutionReverbProcessor::sampleRateChanged (float rate)
{
    // The stage goes first: followSampleRate() asks it for the rate, and would find nothing to do
    // if it still gave the old one.
    reverb.setSampleRate (rate);
    response.followSampleRate();
}

void KorvexConvolutionReverbProcessor::maximumBlockSizeChanged (int n)
{
    reverb.setMaximumBlockSize (n);
}

void KorvexConvolutionReverbProcessor::resetState()
{
    reverb.reset();
}

void KorvexConvolutionReverbProcessor::renderMono (const float* input, float* output, int n)
{
    // Comes before the processing, so that waiting changes count for this block and not just for
    // the next.
    applyPendingParameters();
    reverb.processMono (input, output, n);
}

void KorvexConvolutionReverbProcessor::renderMonoToStereo (const float* input, float* left, float* right, int n)
{
    applyPendingParameters();
    reverb.processMonoToStereo (input, left, right, n);
}

void KorvexConvolutionReverbProcessor::renderStereo (const float* inLeft, const float* inRight, float* outLeft,
                                                     float* outRight, int n)
{
    applyPendingParameters();
    reverb.processStereo (inLeft, inRight, outLeft, outRight, n);
}

Result KorvexConvolutionReverbProcessor::validateProgramEntry (const std::string& key, const Json& value)
{
    // The entry was built with responseKey, so any other key is answered with a failure.
    return response.validate (key, value);
}

void KorvexConvolutionReverbProcessor::programEntryChanged (const std::string& key, const Json& value)
{
    response.apply (key, value);
}

void KorvexConvolutionReverbProcessor::applyParameter (int index)
{
    using Step = DelayLinePitchShifter::Step;
    // In the units of the ranges that the constructor gave, which is why the two gain cases
    // convert from decibels and the delays go on as they are.
    const float value = getParameterPlainValue (index);

    switch (index)
    {
        case inputLevel: return reverb.setInputGain (decibelsToGain (value));
        case preDelay: return reverb.setPreDelay (value);
        // The control is turned round: a value of 1 gives no fade-in and 0.25 gives a fraction of
        // 0.75.
        case earlyReflections: return reverb.setFadeInFraction (std::clamp (1 - value, 0.0f, 1.0f));
        case decay:
            // Turned round as well, because the stage takes a rate of decay: a value of 1 is
            // mapped as 0, which is the start of the rate range, and a value of 0 as its end.
            return reverb.setDecayRate (mapNormalisedToRange (StageRanges::reverbDecayRatePerSample, 1 - value));
        case shimmerFactor: return reverb.setShimmerAmount (std::clamp (value, 0.0f, 1.0f));
        case shimmerDelay: return reverb.setShimmerDelay (value);
        case shimmerMode: return reverb.setShimmerStep (isSwitchOn (value) ? Step::octaveAndFifthUp : Step::octaveUp);
        case modulationFactor: return reverb.setModulationDepth (std::clamp (value, 0.0f, 1.0f));
        case modulationRate: return reverb.setModulationRate (value);
        case highPassFrequency: return reverb.setHighPassFrequency (value);
        case lowPassFrequency: return reverb.setLowPassFrequency (value);
        case dry: return reverb.setDryLevel (value);
        case wet: return reverb.setWetLevel (value);
        case outputLevel: return reverb.setOutputGain (decibelsToGain (value));
        // The status has no case above, so a change of it ends here and leaves the stage alone.
        default: return;
    }
}
} // namespace Halden
