#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

/** The modulation source of the delay and the reverb: a waveform from -1 to 1, times a depth, plus an offset. */
class LowFrequencyOscillator
{
public:
    enum class Waveform
    {
        sine,
        square,
        risingSaw,
        fallingSaw,
        triangle
    };

    static constexpr int waveformCount = 5;

    LowFrequencyOscillator (float initialRateHz, float initialSampleRate) : sampleRate (initialSampleRate)
    {
        setRate (initialRateHz);
    }

    void setWaveform (Waveform newWaveform) { waveform = newWaveform; }

    void setDepthAndOffset (float newDepth, float newOffset)
    {
        depth = newDepth;
        offset = newOffset;
    }

    void setRate (float newRateHz)
    {
        rateHz = newRateHz;
        increment = static_cast<double> (rateHz) / sampleRate;
    }

    void setSampleRate (float newSampleRate)
    {
        sampleRate = newSampleRate;
        setRate (rateHz);
    }

    void reset() { phase = 0; }

    float next()
    {
        const float value = isFlat() ? offset : shapeAt (static_cast<float> (phase)) * depth + offset;
        advancePhase();
        return value;
    }

    /** Whether every value is the offset. */
    bool isFlat() const { return depth == 0; }
    float getOffset() const { return offset; }

    /** The same as n calls of next whose values go unused, sum by sum, but a few steps for each power of two that
        the phase passes. */
    void skip (int n)
    {
        while (n > 0)
        {
            const double before = phase;
            advancePhase();
            n -= 1 + jumpWithinBinade (before, n - 1);
        }
    }

    /** skip on two oscillators. */
    static void skipBoth (LowFrequencyOscillator& first, LowFrequencyOscillator& second, int n)
    {
        first.skip (n);
        second.skip (n);
    }

    double getPhase() const { return phase; }

private:
    void advancePhase()
    {
        phase += increment;

        if (phase >= 1)
            phase -= std::floor (phase);
    }

    /** After the sum that took the phase from before, makes up to n more at once, as long as the phase stays between
        the same two powers of two: there every sum rounds to the same step, a whole number of the binade's units,
        unless the increment lies halfway between two of them, where the rounding follows the phase's last bit.
        Returns how many it made. */
    int jumpWithinBinade (double before, int n)
    {
        int binade = 0, binadeBefore = 0;
        std::frexp (phase, &binade);
        std::frexp (before, &binadeBefore);
        const double step = phase - before; // exact, within one binade

        if (n == 0 || before <= 0 || binade != binadeBefore || step <= 0)
            return 0;

        const double unit = std::ldexp (1.0, binade - 53);

        if (std::abs (increment - step) == unit / 2)
            return 0;

        const auto stepUnits = static_cast<std::int64_t> (step / unit);
        const auto roomUnits = static_cast<std::int64_t> ((std::ldexp (1.0, binade) - phase) / unit);
        const auto count = std::min<std::int64_t> (n, (roomUnits - 1) / stepUnits);
        phase += static_cast<double> (count * stepUnits) * unit;
        return static_cast<int> (count);
    }

    float shapeAt (float p) const
    {
        switch (waveform)
        {
            case Waveform::sine: return std::sin (2 * std::numbers::pi_v<float> * p);
            case Waveform::square: return p < 0.5f ? 1.0f : -1.0f;
            case Waveform::risingSaw: return 2 * p - 1;
            case Waveform::fallingSaw: return 1 - 2 * p;
            case Waveform::triangle: return p < 0.5f ? 4 * p - 1 : 3 - 4 * p;
        }

        return 0;
    }

    Waveform waveform = Waveform::sine;
    float rateHz = 1, sampleRate, depth = 1, offset = 0;

    // In single precision, the step of a slow rate at a high sample rate would be lost to rounding.
    double phase = 0, increment = 0;
};
