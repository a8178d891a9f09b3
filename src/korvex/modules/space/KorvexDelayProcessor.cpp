/*
 * Plays a delay whose repeats alone are coloured by a short convolution and then mixed with the
 * untouched input. Each block runs through the delay stage, for mono into stereo also through an
 * offset of the right side, then through the model stage, and last through the mix. Both stages
 * are set to give only their wet signal, so the module's dry and wet gains act in that final mix
 * alone. The float render methods and the one for another output type share the same templates.
 */
#include "korvex/modules/space/KorvexDelayProcessor.h"

#include "halden/dsp/VectorMix.h"
#include "halden/dsp/convolution/KernelAnalysis.h"
#include "korvex/product/ProductFolders.h"
#include "korvex/product/StageRanges.h"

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

// The rate has no name because it is not used: unlike the reverb's normalizer, this one gives no
// boost for length.
void KorvexDelayProcessor::KernelNormalizer::normalize (float* left, int leftLength, float* right, int rightLength,
                                                        float)
{
    vectorScale (modelLevel * unitSumGain (left, leftLength), left, leftLength);
    vectorScale (modelLevel * unitSumGain (right, rightLength), right, rightLength);
}

// The model entry refers to the model stage and calls it while it is built, so the stage must stay
// declared ahead of the entry.
KorvexDelayProcessor::KorvexDelayProcessor (std::string processorName, float sampleRate, Loading loading)
    : ModuleProcessor (std::move (processorName), DelayParameter::count, 2, 2, sampleRate),
      delayStage ("Filtered Ping Pong Delay", stageMinimumDelayMs, stageMaximumDelayMs, stageConstructionRate),
      rightOffset (millisecondsToSamples (rightOffsetMs, sampleRate), sampleRate),
      modelStage (stageConstructionRate, { .preDelay = false, .shimmer = false },
                  ConvolutionReverb<float, 1>::Partition::preparedBlock),
      model (modelKey, getDelayIRDescriptor(), modelStage, loading)
{
    // Asked for ahead of the rate change and the other set-up below. loadNow() reserves the rings
    // later.
    if (loading == Loading::onDemand)
        delayStage.deferRings();

    // The stage gets the ranges itself, which lets applyParameter() pass values on without
    // converting them.
    delayStage.setParameterRange (DelayParameter::delayTime, delayTimeRangeMs);
    delayStage.setParameterRange (DelayParameter::highPassFrequency, StageRanges::delayHighPassHz);
    delayStage.setParameterRange (DelayParameter::lowPassFrequency, StageRanges::delayLowPassHz);
    delayStage.setParameterRange (DelayParameter::modulationRate, StageRanges::delayModulationRateHz);
    // Fixed for good: applyParameter() keeps the module's own dry and wet values away from the
    // stage, so the scratch buffers hold repeats and no input.
    delayStage.setParameterValue (DelayParameter::dryLevel, 0);
    delayStage.setParameterValue (DelayParameter::wetLevel, 1);

    // The coloured repeats take the place of the plain ones, so none of the uncoloured signal may
    // pass here.
    modelStage.setDryLevel (0);
    modelStage.setWetLevel (1);
    // Installed before the model entry is added below, so that it is there when a response
    // arrives.
    modelStage.setKernelNormalizer (std::make_unique<KernelNormalizer>());

    // Both stages were built at 44100 Hz and need this only for another rate. The right offset was
    // given the real rate from the start.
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
    // The rings are asked for whether or not a response is waiting. The model's part does nothing
    // when it is called again.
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
    // The time has to be given again, because the same 29 ms are about 1279 samples at 44100 Hz
    // but 1392 at 48000 Hz.
    rightOffset.setDelayMilliseconds (rightOffsetMs);
    // Ahead of the model, which reads the new rate from this stage and converts its response to
    // it.
    modelStage.setSampleRate (rate);
    model.followSampleRate();
}

void KorvexDelayProcessor::maximumBlockSizeChanged (int n)
{
    // The play methods write a whole block of repeats into these buffers, so n here is the most
    // that they may be asked to render.
    wetRepeats.setSize (n);
    delayStage.setMaximumBlockSize (n);
    modelStage.setMaximumBlockSize (n);
}

void KorvexDelayProcessor::resetState()
{
    // Sound can linger in the scratch buffers, the delay, the right offset and the model stage.
    // Leaving one out would let old repeats into the next playback.
    wetRepeats.clear();
    delayStage.reset();
    rightOffset.clear();
    modelStage.reset();
}

void KorvexDelayProcessor::tempoChanged (float beatsPerMinute)
{
    delayStage.setTempo (beatsPerMinute);
}

// Each shape plays the repeats into the scratch buffers, so that the input stays as it came for the mix, also where the
// output is the input: no dry copy is needed. The mix writes the outputs in their own type: a block of doubles gets
// its sums widened as they are written, in place of a float output that is then converted.
template <typename Output>
void KorvexDelayProcessor::playMono (const float* input, Output* output, int n)
{
    applyPendingParameters();
    float* repeats = wetRepeats.getBuffer (0);

    delayStage.processMono (input, repeats, n);
    // Works in place: the coloured repeats overwrite the plain ones in the scratch buffer.
    modelStage.processMono (repeats, repeats, n);
    vectorMixFastest (wetGain, dryGain, repeats, input, output, n);
}

template <typename Output>
void KorvexDelayProcessor::playMonoToStereo (const float* input, Output* left, Output* right, int n)
{
    applyPendingParameters();
    float *leftRepeats = wetRepeats.getBuffer (0), *rightRepeats = wetRepeats.getBuffer (1);

    // The right repeats go into the offset's ring where it has room for them in one piece, which then gives them back
    // 29 ms later by one copy, in place of a copy in and one out.
    float* const room = rightOffset.getRoomForInputs (n, 0);
    // A null pointer means that the ring cannot take the block in one piece, so the right repeats
    // go by way of the scratch buffer.
    float* const undelayedRight = room != nullptr ? room : rightRepeats;
    delayStage.processMonoToStereo (input, leftRepeats, undelayedRight, n);
    // Without room in the ring, source and target here are the same scratch buffer, so the offset
    // must be able to work in place.
    rightOffset.process (undelayedRight, rightRepeats, n);
    // Comes after the offset, so the right side is already 29 ms late when it is coloured.
    modelStage.processStereo (leftRepeats, rightRepeats, leftRepeats, rightRepeats, n);

    // The right side first: the left output may be the input.
    vectorMixFastest (wetGain, dryGain, rightRepeats, input, right, n);
    vectorMixFastest (wetGain, dryGain, leftRepeats, input, left, n);
}

template <typename Output>
void KorvexDelayProcessor::playStereo (const float* inLeft, const float* inRight, Output* outLeft, Output* outRight,
                                       int n)
{
    applyPendingParameters();
    float *leftRepeats = wetRepeats.getBuffer (0), *rightRepeats = wetRepeats.getBuffer (1);

    // Two inputs are played without the right offset, which belongs to the mono into stereo shape
    // alone.
    delayStage.processStereo (inLeft, inRight, leftRepeats, rightRepeats, n);
    modelStage.processStereo (leftRepeats, rightRepeats, leftRepeats, rightRepeats, n);
    // The right input is still to be read after this line, so the left output may share its memory
    // with the left input but not with the right one.
    vectorMixFastest (wetGain, dryGain, leftRepeats, inLeft, outLeft, n);
    vectorMixFastest (wetGain, dryGain, rightRepeats, inRight, outRight, n);
}

void KorvexDelayProcessor::renderMono (const float* input, float* output, int n)
{
    playMono (input, output, n);
}

void KorvexDelayProcessor::renderMonoToStereo (const float* input, float* left, float* right, int n)
{
    playMonoToStereo (input, left, right, n);
}

void KorvexDelayProcessor::renderStereo (const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                                         int n)
{
    playStereo (inLeft, inRight, outLeft, outRight, n);
}

// Returns true once the block has been rendered in the output's own type. With false nothing has
// been touched, neither the outputs nor the pending parameters, so the block is still to be
// rendered.
bool KorvexDelayProcessor::renderActiveIntoOtherType (const ConvertedBlock& block)
{
    const auto& [kind, in, out, n] = block;

    switch (kind)
    {
        case Routing::Mono: playMono (in[0], out[0], n); return true;
        case Routing::MonoToStereo: playMonoToStereo (in[0], out[0], out[1], n); return true;
        case Routing::Stereo: playStereo (in[0], in[1], out[0], out[1], n); return true;
        // There is no template for these two shapes.
        case Routing::MonoToDualMono:
        case Routing::StereoVariant: return false;
    }

    // Reached only by a value that is none of the shapes above.
    return false;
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
    // Passed on unconverted, under the same index, because the stage uses the DelayParameter
    // numbering and holds the ranges set in the constructor.
    const float value = getParameterValue (index);

    // Dry and wet stay here for the final mix. Passed to the stage, they would undo its wet-only
    // setting and bring the input into the coloured signal.
    if (index == DelayParameter::dryLevel)
        dryGain = value;
    else if (index == DelayParameter::wetLevel)
        wetGain = value;
    else
        delayStage.setParameterValue (index, value);
}
} // namespace Halden
