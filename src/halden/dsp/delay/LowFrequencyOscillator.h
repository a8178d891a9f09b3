#pragma once

#include "halden/dsp/SineBlocks.h"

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

    /** The same as n calls of next, into values: the sine wave a run of equal steps at a time; the other waveforms
        from the phases first, in the order that next takes them, in a loop of their own that needs no branch on the
        waveform. */
    void render (float* values, int n)
    {
        if (isFlat())
        {
            std::fill_n (values, n, offset);
            return skip (n);
        }

        switch (waveform)
        {
            case Waveform::sine: return renderSineWave (values, n);
            case Waveform::square: return renderShape<Waveform::square> (values, n);
            case Waveform::risingSaw: return renderShape<Waveform::risingSaw> (values, n);
            case Waveform::fallingSaw: return renderShape<Waveform::fallingSaw> (values, n);
            case Waveform::triangle: return renderShape<Waveform::triangle> (values, n);
        }

        std::fill_n (values, n, 0 * depth + offset);
        skip (n);
    }

    bool operator== (const LowFrequencyOscillator&) const = default;

    /** The least value that next can give: every waveform stays within -1 and 1, and rounding keeps the order. */
    float getLeast() const { return isFlat() ? offset : offset - std::abs (depth); }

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

    struct EqualSteps
    {
        int count;
        double step;
    };

    /** After the sum that took the phase from before, how many of up to n more add the same step, as long as the phase
        stays between the same two powers of two: there every sum rounds to the same step, a whole number of the
        binade's units, unless the increment lies halfway between two of them, where the rounding follows the phase's
        last bit. Any multiple of the step up to that count is exact, and so is the phase plus it. */
    EqualSteps findEqualSteps (double before, int n) const
    {
        int binade = 0, binadeBefore = 0;
        std::frexp (phase, &binade);
        std::frexp (before, &binadeBefore);
        const double step = phase - before; // exact, within one binade

        if (n == 0 || before <= 0 || binade != binadeBefore || step <= 0)
            return { 0, step };

        const double unit = std::ldexp (1.0, binade - 53);

        if (std::abs (increment - step) == unit / 2)
            return { 0, step };

        const auto stepUnits = static_cast<std::int64_t> (step / unit);
        const auto roomUnits = static_cast<std::int64_t> ((std::ldexp (1.0, binade) - phase) / unit);
        return { static_cast<int> (std::min<std::int64_t> (n, (roomUnits - 1) / stepUnits)), step };
    }

    /** The phases of n calls of next, into values. */
    void renderPhases (float* values, int n)
    {
        for (int i = 0; i < n;)
        {
            values[i++] = static_cast<float> (phase);
            const double before = phase;
            advancePhase();

            // The sums that add the same step give their phases from their count alone.
            const auto [count, step] = findEqualSteps (before, n - i);
            const double first = phase;

            for (int j = 0; j < count; ++j)
                values[i + j] = static_cast<float> (first + j * step);

            phase = first + count * step;
            i += count;
        }
    }

    /** render's sine wave: each sum's phase and the run of equal steps after it, whose first that phase is, at once. */
    void renderSineWave (float* values, int n)
    {
        for (int i = 0; i < n;)
        {
            const double before = phase;
            advancePhase();
            const auto [count, step] = findEqualSteps (before, n - i - 1);
            Halden::SineBlocks::sineWaveOfRun (before, step, count + 1, depth, offset, values + i);
            phase += count * step;
            i += count + 1;
        }
    }

    /** Makes the sums that findEqualSteps counts at once, and returns how many. */
    int jumpWithinBinade (double before, int n)
    {
        const auto [count, step] = findEqualSteps (before, n);
        phase += count * step;
        return count;
    }

    static float angleOf (float p) { return 2 * std::numbers::pi_v<float> * p; }

    template <Waveform shape>
    static float shapeOf (float p)
    {
        if constexpr (shape == Waveform::sine)
            return Halden::SineBlocks::sineOf (angleOf (p));
        else if constexpr (shape == Waveform::square)
            return p < 0.5f ? 1.0f : -1.0f;
        else if constexpr (shape == Waveform::risingSaw)
            return 2 * p - 1;
        else if constexpr (shape == Waveform::fallingSaw)
            return 1 - 2 * p;
        else
            return p < 0.5f ? 4 * p - 1 : 3 - 4 * p;
    }

    float shapeAt (float p) const
    {
        switch (waveform)
        {
            case Waveform::sine: return shapeOf<Waveform::sine> (p);
            case Waveform::square: return shapeOf<Waveform::square> (p);
            case Waveform::risingSaw: return shapeOf<Waveform::risingSaw> (p);
            case Waveform::fallingSaw: return shapeOf<Waveform::fallingSaw> (p);
            case Waveform::triangle: return shapeOf<Waveform::triangle> (p);
        }

        return 0;
    }

    /** render's other waveforms: the phases, turned into values in place, as next does. */
    template <Waveform shape>
    void renderShape (float* values, int n)
    {
        renderPhases (values, n);
        const float localDepth = depth, localOffset = offset;

        for (int i = 0; i < n; ++i)
            values[i] = shapeOf<shape> (values[i]) * localDepth + localOffset;
    }

    Waveform waveform = Waveform::sine;
    float rateHz = 1, sampleRate, depth = 1, offset = 0;

    // In single precision, the step of a slow rate at a high sample rate would be lost to rounding.
    double phase = 0, increment = 0;
};
