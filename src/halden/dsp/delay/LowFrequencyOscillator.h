#pragma once

#include <cmath>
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

    /** The same as n calls of next whose values go unused. */
    void skip (int n)
    {
        for (int i = 0; i < n; ++i)
            advancePhase();
    }

    /** skip on two oscillators, in one loop. */
    static void skipBoth (LowFrequencyOscillator& first, LowFrequencyOscillator& second, int n)
    {
        auto a = first, b = second;

        for (int i = 0; i < n; ++i)
        {
            a.advancePhase();
            b.advancePhase();
        }

        first = a;
        second = b;
    }

private:
    void advancePhase()
    {
        phase += increment;

        if (phase >= 1)
            phase -= std::floor (phase);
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
