#pragma once

#include "halden/dsp/delay/DelayLine.h"

/** Shifts pitch with two taps that slide along a delay line half a window apart, each fading out before it jumps back.
    Only the constructor allocates.
*/
class DelayLinePitchShifter
{
public:
    /** How many samples the delay changes by on every sample. */
    enum class Step
    {
        octaveUp = -1,
        octaveAndFifthUp = -2
    };

    explicit DelayLinePitchShifter (int maximumDelaySamples)
        : line (maximumDelaySamples / 2 + 1, 0),
          window (maximumDelaySamples - 2 * minimumDelay)
    {
    }

    void setStep (Step newStep) { step = static_cast<int> (newStep); }

    void reset()
    {
        line.clear();
        positionA = minimumDelay;
    }

    float processSample (float input)
    {
        const int halfWindow = window / 2;
        positionA = wrap (positionA + step);
        const int positionB = wrap (positionA + halfWindow);
        const float gainB = std::abs (static_cast<float> (positionA - halfWindow + minimumDelay))
                            / static_cast<float> (minimumDelay + halfWindow);

        line.push (input);
        return line.read (positionA + 1) * (1 - gainB) + line.read (positionB + 1) * gainB;
    }

private:
    static constexpr int minimumDelay = 12;

    int wrap (int position) const
    {
        if (position > minimumDelay + window)
            return position - window;

        return position < minimumDelay ? position + window : position;
    }

    Halden::DelayLine<float> line;
    int window, positionA = minimumDelay, step = static_cast<int> (Step::octaveUp);
};
