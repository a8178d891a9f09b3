#pragma once

#include "halden/dsp/delay/ToneFilters.h"

namespace support
{
/** One side's tone filters written out: the low-pass and then the high-pass (the delay's order), or the high-pass and
    then the low-pass (the reverb's), each sum in double in the sections' own order, the first section's output rounded
    to float on its way to the second, and the result rounded to float. */
class PlainToneFilters
{
public:
    PlainToneFilters (float sampleRate, float highPassHz, float lowPassHz,
                      Halden::ToneFilters::Order order = Halden::ToneFilters::Order::lowPassFirst)
        : highPassFirst (order == Halden::ToneFilters::Order::highPassFirst)
    {
        lowPass.init (MatchedBiquad::Type::lowPass, lowPassHz, MatchedBiquad::butterworthQ, sampleRate);
        highPass.init (MatchedBiquad::Type::highPass, highPassHz, MatchedBiquad::butterworthQ, sampleRate);
    }

    float process (float input)
    {
        if (highPassFirst)
        {
            const double highPassed = step (highPass, highState, input);
            return (float) step (lowPass, lowState, (double) (float) highPassed);
        }

        const double lowPassed = step (lowPass, lowState, input);
        return (float) step (highPass, highState, (double) (float) lowPassed);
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

    bool highPassFirst;
    MatchedBiquad lowPass, highPass;
    State lowState, highState;
};
} // namespace support
