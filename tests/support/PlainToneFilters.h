#pragma once

#include "halden/dsp/delay/ToneFilters.h"

namespace support
{
/** One side's tone filters written out: the low-pass and then the high-pass (the delay's order), or the high-pass and
    then the low-pass (the reverb's), each sum in double in the sections' own order, and the result rounded to float;
    where the first section's output is rounded on its way to the second (as both hand it on), that too. */
class PlainToneFilters
{
public:
    PlainToneFilters (float sampleRate, float highPassHz, float lowPassHz, bool roundsBetweenToUse,
                      Halden::ToneFilters::Order order = Halden::ToneFilters::Order::lowPassFirst)
        : roundsBetween (roundsBetweenToUse),
          highPassFirst (order == Halden::ToneFilters::Order::highPassFirst)
    {
        lowPass.init (MatchedBiquad::Type::lowPass, lowPassHz, MatchedBiquad::butterworthQ, sampleRate);
        highPass.init (MatchedBiquad::Type::highPass, highPassHz, MatchedBiquad::butterworthQ, sampleRate);
    }

    float process (float input)
    {
        if (highPassFirst)
        {
            const double highPassed = step (highPass, highState, input);
            return (float) step (lowPass, lowState, roundsBetween ? (double) (float) highPassed : highPassed);
        }

        const double lowPassed = step (lowPass, lowState, input);
        return (float) step (highPass, highState, roundsBetween ? (double) (float) lowPassed : lowPassed);
    }

private:
    struct State
    {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    };

    static double step (const MatchedBiquad& section, State& state, double x)
    {
        const double y = section.b0 * x + section.b1 * state.x1 + section.b2 * state.x2 - section.a2 * state.y2
                         - section.a1 * state.y1;
        state = { x, state.x1, y, state.y1 };
        return y;
    }

    bool roundsBetween, highPassFirst;
    MatchedBiquad lowPass, highPass;
    State lowState, highState;
};
} // namespace support
