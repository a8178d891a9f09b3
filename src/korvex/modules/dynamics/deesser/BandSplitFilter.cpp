/*
 * Computes the coefficients of five second-order sections that share one denominator: two in
 * series for the band, two for the rest, and an all-pass that matches their sum.
 */
#include "korvex/modules/dynamics/deesser/BandSplitFilter.h"

#include "halden/dsp/filters/Nyquist.h"

#include <numbers>

namespace
{
// The low and high responses add up to the all-pass only at this Q, whereas the band-pass split
// does so at any Q.
constexpr double crossoverQ = 0.70710677f;
constexpr double bandPassQ = 6.0;
} // namespace

void BandSplitFilter::updateCoefficients()
{
    // The tangent makes up for the bilinear transform's frequency warping. At a quarter of the
    // sample rate k is 1, which makes a1 zero.
    const double k = std::tan (std::numbers::pi * Halden::keepBelowNyquist (frequency, sampleRate) / sampleRate);
    const double q = bandPassMode ? bandPassQ : crossoverQ;
    const double d = q * k * k + k + q;
    const double a1 = 2.0 * q * (k * k - 1.0) / d;
    const double a2 = (q * k * k - k + q) / d;

    for (auto* section : { &band1, &band2, &rest1, &rest2, &allPass })
        section->a = { 1.0, a1, a2 };

    // The denominator's coefficients in reverse order give a magnitude of 1 at every frequency.
    allPass.b = { a2, a1, 1.0 };

    if (bandPassMode)
    {
        // With one band-pass inverted, the two squared responses add up to the all-pass.
        const double notch = q * (k * k + 1.0) / d;
        band1.b = { k / d, 0.0, -k / d };
        band2.b = { -k / d, 0.0, k / d };
        rest1.b = rest2.b = { notch, a1, notch };
    }
    else
    {
        const double high = q / d, low = q * k * k / d;
        band1.b = band2.b = { high, -2.0 * high, high };
        rest1.b = rest2.b = { low, 2.0 * low, low };
    }
}

void BandSplitFilter::reset()
{
    // All five are cleared together, since band and rest match the all-pass only while their
    // states share the same past input.
    for (auto* section : { &band1, &band2, &rest1, &rest2, &allPass })
        section->state.reset();
}
