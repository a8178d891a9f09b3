/*
 * Holds the settings that decide how the next block is processed, which the rendering code reads.
 * Both state setters follow one order: hook before the change, store, choice of the entry that
 * `process` takes, hook after it. Rendering calls back into `advanceTransition`, which ends a
 * timed state by setting the follow-up state, so the hooks of the processor's own state can also
 * run in the middle of processing.
 */
#include "halden/core/processors/AudioProcessor.h"

#include <algorithm>
#include <cmath>

namespace Halden
{
namespace
{
constexpr double initialTransitionMs = 250.0;
constexpr double longestTransition = 1 << 30;

// Rounds up, so 0.2 samples become 1. The cap of 2^30 keeps the cast within int and leaves room
// for adding a piece to the counter. Zero, negative and NaN lengths give 0.
int toTransitionLength (double numSamples)
{
    return numSamples > 0.0 ? static_cast<int> (std::min (std::ceil (numSamples), longestTransition)) : 0;
}

bool runsTheProcessor (ProcessingState state)
{
    return state != ProcessingState::Bypassed && state != ProcessingState::Muted;
}
} // namespace

AudioProcessor::AudioProcessor (int numInputs, int numOutputs, float sampleRate)
    : AudioComponent (sampleRate),
      inputCount (numInputs),
      outputCount (numOutputs),
      transitionLength (toTransitionLength (sampleRate * initialTransitionMs / 1000.0))
{
}

void AudioProcessor::setSampleRate (float rate)
{
    // Needs the old rate, so it comes before the base class stores the new one: 11025 samples at
    // 44100 Hz are 250 ms, which become 12000 samples at 48000 Hz.
    const double transitionMs = transitionLength * 1000.0 / getSampleRate();
    transitionLength = toTransitionLength (transitionMs * rate / 1000.0);
    AudioComponent::setSampleRate (rate);
}

void AudioProcessor::setProcessingState (ProcessingState newState)
{
    if (newState == getProcessingState())
        return;

    processingStateAboutToChange (newState);
    ownState = newState;
    selectProcessingRoutines();
    processingStateChanged (newState);
}

void AudioProcessor::setForcedProcessingState (ProcessingState newState)
{
    if (newState == getForcedProcessingState())
        return;

    forcedStateAboutToChange (newState, true);
    forcedState = newState;
    selectProcessingRoutines();
    forcedStateChanged (newState);
}

void AudioProcessor::setRouting (Routing newRouting)
{
    currentRouting = newRouting;
    updateRoutedEntries();
}

bool AudioProcessor::supportsRouting (Routing routing) const
{
    switch (routing)
    {
        case Routing::Mono: return inputCount >= 1 && outputCount >= 1;
        case Routing::MonoToDualMono:
        case Routing::MonoToStereo: return inputCount >= 1 && outputCount >= 2;
        case Routing::Stereo:
        case Routing::StereoVariant: return inputCount >= 2 && outputCount >= 2;
    }

    return false;
}

void AudioProcessor::setMonoChannels (int inputChannel, int outputChannel)
{
    monoInputChannel = inputChannel;
    monoOutputChannel = outputChannel;
}

void AudioProcessor::setTempo (float beatsPerMinute)
{
    if (beatsPerMinute == getTempo())
        return;

    currentTempo = beatsPerMinute;
    tempoChanged (beatsPerMinute);
}

void AudioProcessor::setTailTime (float milliseconds)
{
    // Kept in samples: 500 ms at 48000 Hz are 24000. This starts no transition.
    transitionLength = toTransitionLength (milliseconds * getSampleRate() / 1000.0f);
    followUpState = ProcessingState::Bypassed;
}

float AudioProcessor::getCurrentLatency() const
{
    const bool bypassed =
        getForcedProcessingState() == ProcessingState::Bypassed || getProcessingState() == ProcessingState::Bypassed;
    return bypassed ? getBypassedLatency() : getLatency();
}

void AudioProcessor::selectProcessingRoutines()
{
    switch (getEffectiveProcessingState())
    {
        case ProcessingState::Active: updateRoutedEntries(); break;
        case ProcessingState::Bypassed: routedEntry = RoutedEntry::copyAllChannels; break;
        case ProcessingState::Muted: routedEntry = RoutedEntry::silenceAllChannels; break;

        case ProcessingState::MutedRunning:
        case ProcessingState::BypassedWithTail:
            transitionCounter = 0;
            updateRoutedEntries();
            break;
    }
}

void AudioProcessor::updateRoutedEntries()
{
    // While the processor's own state is `Bypassed` or `Muted`, a new routing is only stored;
    // `routingChanged` hears of it in a later call, once that state runs the processor.
    if (! runsTheProcessor (ownState))
        return;

    routedEntry = RoutedEntry::followRouting;
    routingChanged (currentRouting);
}

void AudioProcessor::advanceTransition (int numSamples)
{
    // Capped, because a forced transition goes on counting for as long as it is imposed.
    transitionCounter = std::min (transitionCounter + numSamples, getTransitionLength());

    // With a length of 100 and pieces of 64 samples the counter reads 64, then 100, so the state
    // changes after the second piece and not within it.
    if (transitionCounter >= getTransitionLength())
        setProcessingState (followUpState);
}

} // namespace Halden
