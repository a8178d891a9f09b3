/*
 * Narrows the band of a signal with a low-pass and a high-pass in series, then lifts the mid range
 * with a peak filter. The age moves both cutoffs and the peak gain together. The last output
 * sample is kept between blocks as a cheap sign of whether the filter states are still finite.
 */
#include "korvex/modules/colour/cassette/CassetteAgeFilter.h"

#include <cmath>

namespace
{
constexpr float wornLowPassHz = 8000, freshLowPassHz = 22050;
constexpr float wornHighPassHz = 500, freshHighPassHz = 20;
constexpr float cutQ = 0.7071f;

constexpr double peakHz = 2250, peakQ = 1.5;
constexpr float wornPeakDb = 6;
constexpr float peakFadeSteepness = 10; // the peak stays until the tape is nearly fresh
} // namespace

CassetteAgeFilter::CassetteAgeFilter()
{
    lowPass.init (MatchedBiquad::Type::lowPass, wornLowPassHz, cutQ, lowPass.sampleRate);
    highPass.init (MatchedBiquad::Type::highPass, wornHighPassHz, cutQ, highPass.sampleRate);
    peak.settings = { .type = Halden::RBJFilterType::peaking, .frequency = peakHz, .gainDb = wornPeakDb, .q = peakQ };
}

void CassetteAgeFilter::setSampleRate (float sampleRate)
{
    lowPass.setSampleRate (sampleRate);
    highPass.setSampleRate (sampleRate);
    peak.setSampleRate (sampleRate);
    peak.computeCoefficients();
}

void CassetteAgeFilter::setAge (float age)
{
    lowPass.setFrequency (std::lerp (wornLowPassHz, freshLowPassHz, age));
    highPass.setFrequency (std::lerp (wornHighPassHz, freshHighPassHz, age));

    // Falls slowly at first, then steeply: 6 dB at age 0, about 5.96 dB at 0.5, 3.8 dB at 0.9 and
    // 0 dB at 1.
    peak.settings.gainDb = wornPeakDb * (1 - std::expm1 (peakFadeSteepness * age) / std::expm1 (peakFadeSteepness));
    peak.computeCoefficients();
}

void CassetteAgeFilter::process (double* samples, int count)
{
    for (int i = 0; i < count; ++i)
        samples[i] = highPass.processSample (lowPass.processSample (samples[i]));

    peak.process (samples, samples, count);

    // An empty block has no last sample, so the earlier one stays.
    if (count > 0)
        lastOutput = samples[count - 1];
}

void CassetteAgeFilter::resetIfNotFinite()
{
    // The filters are recursive, so a NaN in their state carries on into later outputs and shows
    // up here.
    if (! std::isfinite (lastOutput))
        clear();
}

void CassetteAgeFilter::clear()
{
    lowPass.reset();
    highPass.reset();
    peak.reset();
    lastOutput = 0;
}
