/*
 * Keeps one envelope that two detectors share, moved by one sample per call. processBlock sends
 * each sample through the virtual processSample, which by default follows the input itself; a
 * subclass can give follow another value, as the compressor does with its excess in decibels.
 */
#pragma once

#include "halden/dsp/Decibels.h"
#include "halden/dsp/dynamics/EnvelopeDetector.h"

namespace Halden
{
/** A threshold, and an envelope that follows its input with separate attack and release times in milliseconds. */
template <typename T>
class BaseDynamicProcessor
{
public:
    BaseDynamicProcessor (T initialThresholdDb, T attackMs, T releaseMs, float sampleRate)
        : attack (attackMs, sampleRate),
          release (releaseMs, sampleRate)
    {
        setThreshold (initialThresholdDb);
    }

    virtual ~BaseDynamicProcessor() = default;

    void setAttack (T ms) { attack.setTime (ms); }
    void setRelease (T ms) { release.setTime (ms); }
    T getAttack() const { return attack.getTime(); }
    T getRelease() const { return release.getTime(); }

    void setTimes (T attackMs, T releaseMs)
    {
        setAttack (attackMs);
        setRelease (releaseMs);
    }

    void setThreshold (T decibels)
    {
        // Both forms are set together, so that a level can be compared in linear gain without a
        // logarithm per sample.
        thresholdDb = decibels;
        threshold = decibelsToGain (decibels);
    }

    T getThreshold() const { return thresholdDb; }

    void setSampleRate (float sampleRate)
    {
        attack.setSampleRate (sampleRate);
        release.setSampleRate (sampleRate);
    }

    // The threshold and times stay. An override must call this one, since the envelope is private.
    virtual void reset() { envelope = 0; }
    virtual T processSample (T input) { return follow (input); }

    void processBlock (const T* input, T* output, int numSamples)
    {
        for (int i = 0; i < numSamples; ++i)
            output[i] = processSample (input[i]);
    }

protected:
    T getLinearThreshold() const { return threshold; }

    // The choice is made afresh for each sample: with the envelope at 3, an input of 5 takes the
    // attack, while 3, 2 or a NaN takes the release.
    T follow (T input)
    {
        (input > envelope ? attack : release).processWithState (input, envelope);
        return envelope;
    }

private:
    T threshold = 1, thresholdDb = 0;
    EnvelopeDetector<T> attack, release;
    T envelope = 0;
};
} // namespace Halden
