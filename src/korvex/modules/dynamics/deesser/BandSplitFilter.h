#pragma once

#include "halden/dsp/filters/FilterStructures.h"

/** Splits a signal into a band and the rest, which add up to an all-pass of it. The band is what lies above a
    fourth-order Linkwitz-Riley crossover or, in band-pass mode, a narrow region around the frequency.

    Change the public fields directly, then call updateCoefficients(); the state runs on. Never allocates.
*/
class BandSplitFilter
{
public:
    struct Output
    {
        double all, rest, band;
    };

    BandSplitFilter() { updateCoefficients(); }

    void updateCoefficients();
    void reset();

    Output processSample (double input)
    {
        return { .all = allPass.processSample (input),
                 .rest = rest2.processSample (rest1.processSample (input)),
                 .band = band2.processSample (band1.processSample (input)) };
    }

    float sampleRate = 44100.0f;
    double frequency = 1000.0;
    bool bandPassMode = false;

private:
    Halden::TStructuredFilter<double, 2, Halden::DFII> band1, band2, rest1, rest2, allPass;
};
