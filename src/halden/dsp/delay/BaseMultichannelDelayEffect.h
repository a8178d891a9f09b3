#pragma once

#include "halden/core/processors/ProgrammableSpecializedAudioProcessor.h"
#include "halden/dsp/delay/DelayLine.h"
#include "halden/dsp/delay/DelayRingBuilder.h"

namespace Halden
{
/** The parameter indices of the delay effects. Those from highPassFrequency on belong to the ping-pong delay. */
struct DelayParameter
{
    enum Index
    {
        status,
        delayTime,
        delayTempo,
        bpmSync,
        feedback,
        dryLevel,
        wetLevel,
        tailSpillover,
        highPassFrequency,
        lowPassFrequency,
        pingPong,
        modulationRate,
        modulationDepth,
        modulationType,
        count
    };
};

/** The lines and settings of a feedback delay whose time is free or follows the tempo. Subclasses route the signal.

    Parameters and tempo may be set from any thread, and apply from the next block. A rate change sizes the rings for
    the longest note at 60 BPM; a longer delay is cut to that for the moment it takes the shared RingBuildThread to
    build larger ones. Until the rings are first sized, by a rate change or reserveRings, no thread is involved.
*/
template <typename T, int channels>
class BaseMultichannelDelayEffect : public ProgrammableSpecializedAudioProcessor<T>
{
public:
    BaseMultichannelDelayEffect (std::string name, float minimumDelayMs, float maximumDelayMs, float sampleRate);

    /** The delay that the last block ran with. */
    int getDelaySamples() const { return delayLines[0].getDelay(); }

    /** Has rate changes leave the rings small, until reserveRings. For an effect that may never be heard. */
    void deferRings() { areRingsDeferred = true; }

    /** Sizes the rings for the current rate on the caller's thread, unless a rate change has, and lets the audio thread
        ask for larger ones. Takes turns with rate changes; audio may be running. */
    void reserveRings();

protected:
    /** Every render operation starts with this. */
    void beginBlock();

    /** Copies the parameters into the signal state. Runs on the audio thread, after any change. */
    virtual void applyParameters();

    /** Returning true keeps a change from the handling here. */
    virtual bool handleParameterChange (int /*index*/, float /*value*/) { return false; }

    void sampleRateChanged (float rate) override;
    void resetState() override;

    bool isOn (int index) const { return this->getParameterValue (index) >= 0.5f; }

    /** Which of some equally wide steps a parameter is at. */
    int getStep (int index, int stepCount) const;

    std::vector<DelayLine<T>> delayLines;
    T feedback = 0, wetLevel = 0, dryLevel = 0;

private:
    void parameterChanged (int index, float value) override;
    void tempoChanged (float beatsPerMinute) override;
    void forcedStateAboutToChange (ProcessingState newState, bool isForced) override;

    void applyStatus();
    void updateTailTime();
    int computeDelaySamples() const;
    int computeRingSize() const;
    void takeFinishedRings();
    void applyDelay();

    RelaxedAtomic<float> lastValidTempo { this->getTempo() };
    std::atomic<bool> parametersChanged { true }, resetRequested { false };
    int wantedDelay = 1;
    bool linesAreEmpty = true, areRingsDeferred = false, areRingsSized = false;
    DelayRingBuilder<T, channels> ringBuilder;
};

extern template class BaseMultichannelDelayEffect<float, 2>;
} // namespace Halden
