#include "korvex/modules/space/KorvexDelayProcessor.h"

#include "halden/dsp/convolution/KernelAnalysis.h"
#include "korvex/product/ProductFolders.h"

namespace Halden
{
namespace
{
constexpr float stageConstructionRate = 44100;
constexpr float stageMinimumDelayMs = 0.01f, stageMaximumDelayMs = 1000; // the maximum also sets the modulation's reach
constexpr ParameterRange delayTimeRangeMs { 1, 2000 };
constexpr float rightOffsetMs = 29;
constexpr float modelLevel = 0.05f;
} // namespace

void KorvexDelayProcessor::KernelNormalizer::normalize (float* left, int leftLength, float* right, int rightLength,
                                                        float)
{
    vectorScale (modelLevel * unitSumGain (left, leftLength), left, leftLength);
    vectorScale (modelLevel * unitSumGain (right, rightLength), right, rightLength);
}

KorvexDelayProcessor::KorvexDelayProcessor (std::string processorName, float sampleRate, Loading loading)
    : ModuleProcessor (std::move (processorName), DelayParameter::count, 2, 2, sampleRate),
      delayStage ("Filtered Ping Pong Delay", stageMinimumDelayMs, stageMaximumDelayMs, stageConstructionRate),
      rightOffset (millisecondsToSamples (rightOffsetMs, sampleRate), sampleRate),
      modelStage (stageConstructionRate, { .preDelay = false, .shimmer = false }),
      model (modelKey, getDelayIRDescriptor(), modelStage, loading)
{
    if (loading == Loading::onDemand)
        delayStage.deferRings();

    delayStage.setParameterRange (DelayParameter::delayTime, delayTimeRangeMs);
    delayStage.setParameterValue (DelayParameter::dryLevel, 0);
    delayStage.setParameterValue (DelayParameter::wetLevel, 1);

    modelStage.setDryLevel (0);
    modelStage.setWetLevel (1);
    modelStage.setKernelNormalizer (std::make_unique<KernelNormalizer>());

    if (sampleRate != stageConstructionRate)
        setSampleRate (sampleRate);

    defineParameters ({
        { DelayParameter::status, "Status", 1 },
        { DelayParameter::delayTime, "Delay Time", 0.5f },
        { DelayParameter::delayTempo, "Delay Tempo", 0.5f },
        { DelayParameter::bpmSync, "Bpm Sync", 0 },
        { DelayParameter::feedback, "Feedback", 0.5f },
        { DelayParameter::dryLevel, "Dry Level", 0.5f },
        { DelayParameter::wetLevel, "Wet Level", 0.5f },
        { DelayParameter::tailSpillover, "Tail Spillover", 0 },
        { DelayParameter::highPassFrequency, "HPF Frequency", 0 },
        { DelayParameter::lowPassFrequency, "LPF Frequency", 1 },
        { DelayParameter::pingPong, "Ping Pong", 0 },
        { DelayParameter::modulationRate, "Modulation Rate", 0.5f },
        { DelayParameter::modulationDepth, "Modulation Depth", 0 },
        { DelayParameter::modulationType, "Modulation Type", 0 },
    });
    addMetadata (modelKey, defaultModel);
    notifyAllValues();

    // A delay that is played before it is prepared has its rings already.
    if (loading != Loading::onDemand)
        delayStage.reserveRings();
}

void KorvexDelayProcessor::loadNow()
{
    delayStage.reserveRings();
    model.loadNow();
}

std::shared_ptr<const IRDescriptor> KorvexDelayProcessor::getDelayIRDescriptor()
{
    return IRDescriptor::getShared (getDelayArchiveFile());
}

void KorvexDelayProcessor::sampleRateChanged (float rate)
{
    delayStage.setSampleRate (rate);
    rightOffset.setSampleRate (rate);
    rightOffset.setDelayMilliseconds (rightOffsetMs);
    modelStage.setSampleRate (rate);
    model.followSampleRate();
}

void KorvexDelayProcessor::maximumBlockSizeChanged (int n)
{
    dryCopy.setSize (n);
    delayStage.setMaximumBlockSize (n);
    modelStage.setMaximumBlockSize (n);
}

void KorvexDelayProcessor::resetState()
{
    dryCopy.clear();
    delayStage.reset();
    rightOffset.clear();
    modelStage.reset();
}

void KorvexDelayProcessor::tempoChanged (float beatsPerMinute)
{
    delayStage.setTempo (beatsPerMinute);
}

void KorvexDelayProcessor::renderMono (const float* input, float* output, int n)
{
    applyPendingParameters();
    const float* dry = saveDry (0, input, n);

    delayStage.processMono (dry, output, n);
    modelStage.processMono (output, output, n);
    vectorMix (wetGain, dryGain, output, dry, output, n);
}

void KorvexDelayProcessor::renderMonoToStereo (const float* input, float* left, float* right, int n)
{
    applyPendingParameters();
    const float* dry = saveDry (0, input, n);

    delayStage.processMonoToStereo (dry, left, right, n);
    rightOffset.process (right, right, n);
    modelStage.processStereo (left, right, left, right, n);
    vectorMix (wetGain, dryGain, left, dry, left, n);
    vectorMix (wetGain, dryGain, right, dry, right, n);
}

void KorvexDelayProcessor::renderStereo (const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                                         int n)
{
    applyPendingParameters();
    const float* dryLeft = saveDry (0, inLeft, n);
    const float* dryRight = saveDry (1, inRight, n);

    delayStage.processStereo (dryLeft, dryRight, outLeft, outRight, n);
    modelStage.processStereo (outLeft, outRight, outLeft, outRight, n);
    vectorMix (wetGain, dryGain, outLeft, dryLeft, outLeft, n);
    vectorMix (wetGain, dryGain, outRight, dryRight, outRight, n);
}

Result KorvexDelayProcessor::validateProgramEntry (const std::string& key, const Json& value)
{
    return model.validate (key, value);
}

void KorvexDelayProcessor::programEntryChanged (const std::string& key, const Json& value)
{
    model.apply (key, value);
}

void KorvexDelayProcessor::applyParameter (int index)
{
    const float value = getParameterValue (index);

    if (index == DelayParameter::dryLevel)
        dryGain = value;
    else if (index == DelayParameter::wetLevel)
        wetGain = value;
    else
        delayStage.setParameterValue (index, value);
}

const float* KorvexDelayProcessor::saveDry (int channel, const float* input, int n)
{
    std::copy_n (input, n, dryCopy.getBuffer (channel));
    return dryCopy.getBuffer (channel);
}
} // namespace Halden
