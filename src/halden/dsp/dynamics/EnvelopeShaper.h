#pragma once

#include "halden/dsp/dynamics/Ballistics.h"

#include <algorithm>
#include <numbers>

namespace Halden
{
/** Measures how far one envelope of a signal leads another, which picks out its attacks or its sustain, depending
    on the times. Change the public fields directly, then call updateCoefficients(). Never allocates.
*/
template <typename T>
class EnvelopeShaper
{
public:
    /** Times are in milliseconds. The defaults pick out attacks. */
    struct Settings
    {
        T attackA = T (1.0978), decayA = T (11.95);
        T attackB = 3, decayB = T (11.95);
        T inputSmoothing = T (0.01);
        T highPassHz = T (4.5); ///< Applied to the difference; 0 leaves it unfiltered.
    };

    struct Output
    {
        T lead;       ///< The difference, or 0 while it is negative.
        T difference; ///< Envelope A minus envelope B.
    };

    explicit EnvelopeShaper (float initialSampleRate, const Settings& initialSettings = {})
        : settings (initialSettings),
          sampleRate (initialSampleRate)
    {
        updateCoefficients();
    }

    void setSampleRate (float newSampleRate)
    {
        sampleRate = newSampleRate;
        updateCoefficients();
    }

    void updateCoefficients()
    {
        const auto coefficient = [this] (T timeMs) { return onePoleCoefficient<T> (timeMs, sampleRate); };

        a.attack = coefficient (settings.attackA);
        a.decay = coefficient (settings.decayA);
        b.attack = coefficient (settings.attackB);
        b.decay = coefficient (settings.decayB);
        smoothing = coefficient (settings.inputSmoothing);

        const T warped = std::tan (std::numbers::pi_v<T> * settings.highPassHz / sampleRate);
        filterGain = 1 / (1 + warped);
        filterPole = (warped - 1) / (warped + 1);
    }

    void reset() { level = a.value = b.value = filtered = 0; }

    Output process (T input)
    {
        level = std::abs (input) * smoothing + level * (1 - smoothing);

        const T before = a.value - b.value;
        const T after = a.follow (level) - b.follow (level);
        filtered = (after - before) * filterGain - filterPole * filtered;

        return { std::max (T (0), filtered), filtered };
    }

    Settings settings;

private:
    /** Charges while the level is above it, and leaks all the time. */
    struct Envelope
    {
        T follow (T input) { return value = value + std::max (T (0), input - value) * attack - value * decay; }

        T attack = 0, decay = 0, value = 0;
    };

    float sampleRate;
    Envelope a, b;
    T smoothing = 0, filterGain = 1, filterPole = -1;
    T level = 0, filtered = 0;
};
} // namespace Halden
