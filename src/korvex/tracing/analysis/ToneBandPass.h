#pragma once

#include "platform/Cpu.h"

#include <span>

/** Keeps the test tone and drops its harmonics and the noise: three equal band-passes of Q 10 in series, with a gain of
    1 at the centre. It holds only coefficients, so several threads may use one.
*/
class ToneBandPass
{
public:
    static constexpr int numSections = 3;

    ToneBandPass (double centreHz, double sampleRate);

    /** Filters a whole signal, starting from rest. */
    void apply (std::span<float> signal) const;

    /** One sample through one section, in direct form II. */
    KORVEX_INLINE float processSection (float input, float& w1, float& w2) const
    {
        const float w = (input - a2 * w2) - a1 * w1;
        const float output = b0 * (w - w2);
        w2 = w1;
        w1 = w;
        return output;
    }

private:
    float b0, a1, a2;
};
