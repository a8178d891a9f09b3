/*
 * Turns the parameters and tempo into one delay in samples for all channels, and sees that the
 * rings can hold it. Setters raise atomic flags and update the tail time at once; the next
 * beginBlock consumes the flags before anything is rendered. It clears first, then copies the
 * parameters, then sets the delay, which is held to the present rings while larger ones are
 * requested from ringBuilder. Rate changes and reserveRings share one rule for the ring size.
 */
#include "halden/dsp/delay/BaseMultichannelDelayEffect.h"

namespace Halden
{
namespace
{
/** In whole notes: the triplet, straight and dotted form of each length from a thirty-second to a double whole. */
constexpr auto tempoTable = []
{
    std::array<double, 21> lengths {};
    constexpr std::array forms { 2.0 / 3, 1.0, 1.5 };

    // The form changes with each entry and the length doubles every three: k = 10 gives 1.0 * 8 /
    // 32, a quarter note, and the last, k = 20, gives 1.5 * 64 / 32 = 3 whole notes.
    for (std::size_t k = 0; k < lengths.size(); ++k)
        lengths[k] = forms[k % forms.size()] * (1 << (k / forms.size())) / 32;

    return lengths;
}();

constexpr double slowestOrdinaryTempo = 60;
constexpr double longestDelayMs = 120000;
// An interpolated read also takes the sample one older than its whole age, so a delay must end
// short of the ring's size.
constexpr int interpolationMargin = 2;

constexpr float longestTailMs = 120000;
constexpr float inaudibleLevel = 1e-6f;
constexpr float tailLossPerRepeat = 0.99f; // ends the count at full feedback
constexpr float tailSafetyFactor = 4;

constexpr double noteToMilliseconds (double wholeNotes, double beatsPerMinute)
{
    return 60000 / beatsPerMinute * 4 * wholeNotes;
}
} // namespace

template <typename T, int channels>
BaseMultichannelDelayEffect<T, channels>::BaseMultichannelDelayEffect (std::string name, float minimumDelayMs,
                                                                       float maximumDelayMs, float sampleRate)
    : ProgrammableSpecializedAudioProcessor<T> (std::move (name), DelayParameter::count, channels, channels, sampleRate)
{
    for (int channel = 0; channel < channels; ++channel)
        delayLines.emplace_back (millisecondsToSamples (maximumDelayMs, sampleRate) + interpolationMargin, sampleRate);

    this->defineParameter (DelayParameter::status, "Status", 1);
    this->defineParameter (DelayParameter::delayTime, "Delay Time", 0.5f, { minimumDelayMs, maximumDelayMs });
    this->defineParameter (DelayParameter::delayTempo, "Delay Tempo", 0.5f);
    this->defineParameter (DelayParameter::bpmSync, "BPM Sync", 0);
    this->defineParameter (DelayParameter::feedback, "Feedback", 0.5f);
    this->defineParameter (DelayParameter::dryLevel, "Dry Level", 1);
    this->defineParameter (DelayParameter::wetLevel, "Wet Level", 0.5f);
    this->defineParameter (DelayParameter::tailSpillover, "Tail Spillover", 0);
    this->notifyAllValues();
}

template <typename T, int channels>
void BaseMultichannelDelayEffect<T, channels>::beginBlock()
{
    // Each flag is lowered before its work is done, so a change arriving meanwhile raises it again
    // for the next block.
    if (resetRequested.exchange (false))
        this->reset();

    if (parametersChanged.exchange (false))
        applyParameters();

    // Needed in every block, as requested rings may be finished without any parameter changing.
    applyDelay();
    linesAreEmpty = false;
}

template <typename T, int channels>
void BaseMultichannelDelayEffect<T, channels>::applyParameters()
{
    feedback = this->getParameterValue (DelayParameter::feedback);
    dryLevel = this->getParameterPlainValue (DelayParameter::dryLevel);
    wetLevel = this->getParameterPlainValue (DelayParameter::wetLevel);
    wantedDelay = computeDelaySamples();
}

template <typename T, int channels>
int BaseMultichannelDelayEffect<T, channels>::computeRingSize() const
{
    // Three whole notes at 60 BPM last 12000 ms, which is 576000 samples at 48 kHz.
    const double longestNoteMs = noteToMilliseconds (tempoTable.back(), slowestOrdinaryTempo);
    const int longestNote = millisecondsToSamples<double> (longestNoteMs, this->getSampleRate());
    return std::max (longestNote, computeDelaySamples()) + interpolationMargin;
}

template <typename T, int channels>
void BaseMultichannelDelayEffect<T, channels>::reserveRings()
{
    areRingsDeferred = false;

    // Builds once per sizing; the finished rings reach the lines through takeFinishedRings.
    if (! std::exchange (areRingsSized, true))
        ringBuilder.build (computeRingSize());

    ringBuilder.acceptRequests();
}

template <typename T, int channels>
void BaseMultichannelDelayEffect<T, channels>::sampleRateChanged (float rate)
{
    // Size 0 makes the comparison below fail for every line, so deferred rings stay as they are.
    const int size = areRingsDeferred ? 0 : computeRingSize();

    // What reserveRings has built need not be built again.
    takeFinishedRings();

    for (auto& line : delayLines)
    {
        if (size > line.getRingSize())
        {
            std::vector<T> ring (static_cast<std::size_t> (size));
            line.exchangeRing (ring);
        }

        // Zero scales to zero. A longer delay, rescaled by setSampleRate, could outgrow the ring
        // and have it replaced by an empty one.
        line.setDelaySamples (0); // the next block sets it anew
        line.setSampleRate (rate);
    }

    // A deferred rate change also voids an earlier sizing, so that the next reserveRings builds
    // for the new rate.
    areRingsSized = ! areRingsDeferred;

    if (areRingsSized)
        ringBuilder.acceptRequests();

    parametersChanged = true;
}

template <typename T, int channels>
void BaseMultichannelDelayEffect<T, channels>::resetState()
{
    // The rings are megabytes long, and most instances never use them.
    if (std::exchange (linesAreEmpty, true))
        return;

    for (auto& line : delayLines)
        line.clear();
}

template <typename T, int channels>
int BaseMultichannelDelayEffect<T, channels>::getStep (int index, int stepCount) const
{
    // A value of 1 gives stepCount itself, hence the clamp. With 21 steps, 0.5 gives 10.5, so step
    // 10.
    const auto step = static_cast<int> (static_cast<float> (stepCount) * this->getParameterValue (index));
    return std::clamp (step, 0, stepCount - 1);
}

template <typename T, int channels>
void BaseMultichannelDelayEffect<T, channels>::parameterChanged (int index, float value)
{
    if (handleParameterChange (index, value))
        return;

    parametersChanged = true;
    updateTailTime();

    if (index == DelayParameter::status)
        applyStatus();
}

template <typename T, int channels>
void BaseMultichannelDelayEffect<T, channels>::tempoChanged (float beatsPerMinute)
{
    // Written this way round, the test rejects NaN as well as zero and negative tempos.
    if (! (beatsPerMinute > 0))
        return;

    // Kept even while sync is off, for when it is turned on.
    lastValidTempo = beatsPerMinute;

    if (isOn (DelayParameter::bpmSync))
    {
        parametersChanged = true;
        updateTailTime();
    }
}

template <typename T, int channels>
void BaseMultichannelDelayEffect<T, channels>::forcedStateAboutToChange (ProcessingState newState, bool)
{
    // Only raises the flag: the lines are cleared by the next beginBlock, not on this thread.
    if (newState == ProcessingState::Bypassed)
        resetRequested = true;
}

template <typename T, int channels>
void BaseMultichannelDelayEffect<T, channels>::applyStatus()
{
    if (isOn (DelayParameter::status))
    {
        this->setProcessingState (ProcessingState::Active);
    }
    else if (isOn (DelayParameter::tailSpillover))
    {
        this->setProcessingState (ProcessingState::BypassedWithTail);
    }
    else
    {
        this->setProcessingState (ProcessingState::Bypassed);
        resetRequested = true;
    }
}

template <typename T, int channels>
void BaseMultichannelDelayEffect<T, channels>::updateTailTime()
{
    // Computed afresh, because wantedDelay is a plain int written by the audio thread and may be
    // out of date.
    const float delayMs = static_cast<float> (computeDelaySamples()) * 1000 / this->getSampleRate();
    const float decay = std::min (this->getParameterValue (DelayParameter::feedback), 1.0f) * tailLossPerRepeat;
    float repeats = 1;

    // Wet level and feedback of 0.5 give a decay of 0.495 and 20 repeats; with a 500 ms delay the
    // tail is 20 * 500 * 4 = 40000 ms.
    for (float level = this->getParameterPlainValue (DelayParameter::wetLevel); level > inaudibleLevel; level *= decay)
        ++repeats;

    this->setTailTime (std::min (longestTailMs, repeats * delayMs * tailSafetyFactor));
}

template <typename T, int channels>
int BaseMultichannelDelayEffect<T, channels>::computeDelaySamples() const
{
    const int note = getStep (DelayParameter::delayTempo, static_cast<int> (tempoTable.size()));
    const double milliseconds = isOn (DelayParameter::bpmSync)
                                    ? noteToMilliseconds (tempoTable[static_cast<std::size_t> (note)], lastValidTempo)
                                    : this->getParameterPlainValue (DelayParameter::delayTime);

    // The cap matters at slow tempos: three whole notes at 5 BPM would last 144000 ms.
    return std::max (1, millisecondsToSamples<double> (std::min (milliseconds, longestDelayMs), this->getSampleRate()));
}

template <typename T, int channels>
void BaseMultichannelDelayEffect<T, channels>::takeFinishedRings()
{
    // The channels' rings are equally long, so the first stands for all. Rings that are no larger
    // are ignored, since exchangeRing needs room for the whole history.
    if (auto* rings = ringBuilder.takeFinished(); rings && std::ssize (rings->front()) > delayLines[0].getRingSize())
        for (std::size_t channel = 0; channel < delayLines.size(); ++channel)
            delayLines[channel].exchangeRing ((*rings)[channel]);
}

template <typename T, int channels>
void BaseMultichannelDelayEffect<T, channels>::applyDelay()
{
    takeFinishedRings();

    const int longest = delayLines[0].getRingSize() - interpolationMargin;

    if (wantedDelay > longest)
        ringBuilder.request (wantedDelay + interpolationMargin);

    // The limit keeps setDelaySamples from growing the ring, which would allocate and drop the
    // history. With rings of 576002 samples, a wanted 5760000 plays as 576000 until larger ones
    // arrive.
    for (auto& line : delayLines)
        line.setDelaySamples (std::min (wantedDelay, longest));
}

template class BaseMultichannelDelayEffect<float, 2>;
} // namespace Halden
