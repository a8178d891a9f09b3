#pragma once

#include "halden/dsp/filters/MatchedBiquad.h"
#include "halden/dsp/filters/RBJFilter.h"

/** The narrow, honky band of a worn tape: a low-pass, a high-pass and a mid-range peak. Never allocates. */
class CassetteAgeFilter
{
public:
    CassetteAgeFilter();

    void setSampleRate (float sampleRate);

    /** From 0, the most worn, to 1, flat: stored presets rely on that direction. */
    void setAge (float age);

    void process (double* samples, int count);
    void resetIfNotFinite();
    void clear();

private:
    MatchedBiquad lowPass, highPass;
    Halden::RBJFilter<double, Halden::TDFII> peak;
    double lastOutput = 0;
};
