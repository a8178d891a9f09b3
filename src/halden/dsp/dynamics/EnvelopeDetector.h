/*
 * Moves a state towards each input by a fixed fraction of the distance that remains. The block and
 * magnitude methods all go through process(), so they share one state and must see samples in
 * signal order. The fraction depends on time and sample rate, so a change to either derives it
 * again while the state runs on.
 */
#pragma once

#include "halden/dsp/dynamics/Ballistics.h"

namespace Halden
{
/** A one-pole smoother with a time constant in milliseconds. Never allocates. */
template <typename T>
class EnvelopeDetector
{
public:
    EnvelopeDetector (T initialTimeMs, float initialSampleRate) : sampleRate (initialSampleRate)
    {
        setTime (initialTimeMs);
    }

    void setSampleRate (float newSampleRate)
    {
        sampleRate = newSampleRate;
        setTime (timeMs);
    }

    void setTime (T newTimeMs)
    {
        timeMs = newTimeMs;
        coefficient = onePoleCoefficient<T> (timeMs, sampleRate);
    }

    T getTime() const { return timeMs; }

    void reset() { state = 0; }
    void setState (T newState) { state = newState; }

    /** Smooths a state that the caller keeps, and leaves the detector's own alone. */
    void processWithState (T input, T& outsideState) const { outsideState += (input - outsideState) * coefficient; }

    T process (T input)
    {
        // With a coefficient of 0.25 and a state of 0, two inputs of 1 give 0.25 and then 0.4375.
        processWithState (input, state);
        return state;
    }

    T processMagnitude (T input) { return process (std::abs (input)); }

    void processBlock (const T* input, T* output, int numSamples)
    {
        for (int i = 0; i < numSamples; ++i)
            output[i] = process (input[i]);
    }

    void processBlockMagnitude (const T* input, T* output, int numSamples)
    {
        for (int i = 0; i < numSamples; ++i)
            output[i] = processMagnitude (input[i]);
    }

    // Leaves no output: the result is the state from which the next process() call goes on.
    void feedMagnitudes (const T* input, int numSamples)
    {
        for (int i = 0; i < numSamples; ++i)
            processMagnitude (input[i]);
    }

private:
    float sampleRate;
    T timeMs = 0, coefficient = 0, state = 0;
};
} // namespace Halden
