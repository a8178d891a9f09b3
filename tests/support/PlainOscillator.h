#pragma once

#include "halden/dsp/SineBlocks.h"

#include <cmath>
#include <numbers>

namespace support
{
/** The modulation oscillator's sums as they stand, one value at a time: a phase in double precision that steps by the
    rate over the sample rate and wraps at 1, and each waveform of it in single precision (the sine our own), times a
   depth, plus an offset. Waveforms in the oscillator's order: sine, square, rising saw, falling saw, triangle. */
class PlainOscillator
{
public:
    PlainOscillator (int waveformIndex, float rateHz, float sampleRate, float depthValue, float offsetValue)
        : waveform (waveformIndex),
          increment ((double) rateHz / sampleRate),
          depth (depthValue),
          offset (offsetValue)
    {
    }

    float next()
    {
        const auto p = (float) phase;
        float shape = 0;

        if (waveform == 0)
            shape = Halden::SineBlocks::sineOf (2 * std::numbers::pi_v<float> * p);
        else if (waveform == 1)
            shape = p < 0.5f ? 1.0f : -1.0f;
        else if (waveform == 2)
            shape = 2 * p - 1;
        else if (waveform == 3)
            shape = 1 - 2 * p;
        else
            shape = p < 0.5f ? 4 * p - 1 : 3 - 4 * p;

        phase += increment;

        if (phase >= 1)
            phase -= std::floor (phase);

        return depth == 0 ? offset : shape * depth + offset;
    }

    /** From the next value on, keeping the phase. */
    void setRateAndDepth (float rateHz, float sampleRate, float depthValue, float offsetValue)
    {
        increment = (double) rateHz / sampleRate;
        depth = depthValue;
        offset = offsetValue;
    }

    double getPhase() const { return phase; }

private:
    int waveform;
    double phase = 0, increment;
    float depth, offset;
};
} // namespace support
