/*
 * Computes a filter section's coefficients from its settings and runs the section over one channel
 * or a pair. The corner frequency becomes an angle per sample; shelves get pole and zero in closed
 * form, while the other types get their poles first and then zeros fitted to those poles. Block
 * processing works on a local copy or on vector lanes and stores the state back at the end, so
 * nothing else may change a section meanwhile.
 */
#include "halden/dsp/filters/MatchedBiquad.h"

#include "halden/dsp/Decibels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
// Corners above half the rate are still designed as such: at 44.1 kHz the limit is 30870 Hz.
// Staying below 1 also keeps sin(omega / 2), by which designZeros() divides, away from zero.
constexpr float highestShareOfRate = 0.7f;

constexpr double square (double x)
{
    return x * x;
}

/** The root of a squared magnitude, which rounding can leave slightly negative at extreme settings. */
double root (double squaredMagnitude)
{
    return std::sqrt (std::max (0.0, squaredMagnitude));
}

/** The coefficient of the pole or zero of a matched first-order shelf. */
double shelfCoefficient (double weight)
{
    constexpr double scale = 2.0 / square (std::numbers::pi);
    // For positive weights the result runs from about 0.222 down towards -1, so a pole placed
    // there is stable. A weight of about 1.467 makes alpha 0 and the coefficient 0.
    const double alpha = (weight + 1.0) * scale - 0.5;
    return -alpha / (root (2.0 * alpha + 1.0) + alpha + 1.0);
}
} // namespace

void MatchedBiquad::init (Type newType, float newFrequency, float newQ, float newSampleRate)
{
    init (newType, newFrequency, newQ, 0.0f, 0.0f, newSampleRate);
}

void MatchedBiquad::init (Type newType, float newFrequency, float newQ, float gainDb, float outputGainDb,
                          float newSampleRate)
{
    type = newType;
    frequency = newFrequency;
    q = newQ;
    gain = Halden::decibelsToGain (gainDb);
    outputGain = Halden::decibelsToGain (outputGainDb);
    sampleRate = newSampleRate;
    mix = 1.0f;

    reset();
    computeCoefficients();
}

void MatchedBiquad::setFrequency (float newFrequency)
{
    frequency = newFrequency;
    computeCoefficients();
}

void MatchedBiquad::setSampleRate (float newSampleRate)
{
    sampleRate = newSampleRate;
    computeCoefficients();
}

void MatchedBiquad::computeCoefficients()
{
    const double omega = 2.0 * std::numbers::pi * std::min (frequency / sampleRate, highestShareOfRate);

    if (type == Type::highShelf || type == Type::lowShelf)
    {
        designShelf (omega);
    }
    else
    {
        designPoles (omega);
        designZeros (omega);
    }

    // Both designs assign b0 to b2 afresh, so repeated calls do not compound this gain.
    b0 *= outputGain;
    b1 *= outputGain;
    b2 *= outputGain;
}

// Impulse invariance.
void MatchedBiquad::designPoles (double omega)
{
    // For peaking, a boost narrows the damping and a cut widens it: with q = 1, gain 4 gives
    // damping 0.25 and gain 0.25 gives 1.
    const float width = type == Type::peaking ? std::sqrt (gain) * (2.0f * q) : 2.0f * q;
    const double damping = 1.0 / width;
    // Up to damping 1 the poles are a complex pair, beyond it two real ones. Both branches give 1
    // at the border, so sweeping Q across 0.5 does not jump.
    const double swing = damping <= 1.0 ? std::cos (std::sqrt (1.0 - square (damping)) * omega)
                                        : std::cosh (std::sqrt (square (damping) - 1.0) * omega);

    a1 = -2.0 * std::exp (-damping * omega) * swing;
    a2 = std::exp (-2.0 * damping * omega);
}

// Matches the prototype's squared magnitude. The symbols are those of Vicanek's paper.
void MatchedBiquad::designZeros (double omega)
{
    // A0 and A1 are the denominator's squared magnitude at DC and Nyquist. R1 is the same at
    // omega, and R2 its slope there with respect to phi1.
    const double A0 = square (1.0 + a1 + a2);
    const double A1 = square (1.0 - a1 + a2);
    const double A2 = -4.0 * a2;
    const double phi1 = square (std::sin (omega / 2.0));
    const double phi0 = 1.0 - phi1;
    const double phi2 = 4.0 * phi0 * phi1;
    const double R1 = A0 * phi0 + A1 * phi1 + A2 * phi2;
    const double R2 = (A1 - A0) + 4.0 * (phi0 - phi1) * A2;

    if (type == Type::lowPass)
    {
        // Makes the magnitude q at the corner; b0 + b1 = root (A0) then gives unity gain at DC.
        const double B1 = (R1 * square (q) - A0 * phi0) / phi1;
        b0 = (root (A0) + root (B1)) / 2.0;
        b1 = root (A0) - b0;
        b2 = 0.0;
    }
    else if (type == Type::highPass)
    {
        b0 = root (R1) * q / (4.0 * phi1);
        b1 = -2.0 * b0;
        b2 = b0;
    }
    else if (type == Type::bandPass)
    {
        // B1 and B2 match both value and slope at omega, for a flat-topped peak of gain 1. The
        // three coefficients sum to zero, which blocks DC.
        const double B2 = (R1 - R2 * phi1) / (4.0 * square (phi1));
        const double B1 = R2 + 4.0 * (phi1 - phi0) * B2;
        b1 = -root (B1) / 2.0;
        b0 = (root (square (b1) + B2) - b1) / 2.0;
        b2 = -b0 - b1;
    }
    else
    {
        const double power = square (gain);
        // As for the band-pass, but the peak is gain and DC stays at 1. With gain 1 this yields B2
        // = A2 and B1 = A1, so the zeros cancel the poles.
        const double B2 = (R1 * power - R2 * power * phi1 - A0) / (4.0 * square (phi1));
        const double B1 = 4.0 * (phi1 - phi0) * B2 + R2 * power + A0;
        const double W = (root (A0) + root (B1)) / 2.0;
        b0 = (W + root (square (W) + B2)) / 2.0;
        b1 = (root (A0) - root (B1)) / 2.0;
        b2 = -B2 / (4.0 * b0);
    }
}

void MatchedBiquad::designShelf (double omega)
{
    const double withGain = shelfCoefficient (gain / square (omega));
    const double againstGain = shelfCoefficient (1.0 / (gain * square (omega)));
    const bool isHigh = type == Type::highShelf;
    const double zero = isHigh ? withGain : againstGain;

    a1 = isHigh ? againstGain : withGain;
    a2 = 0.0;
    // Fixes the DC gain at 1 for a high shelf and at gain for a low one. With gain 1, zero equals
    // a1 and the section passes its input unchanged.
    b0 = (isHigh ? 1.0 : gain) * (1.0 + a1) / (1.0 + zero);
    b1 = zero * b0;
    b2 = 0.0;
}

void MatchedBiquad::resetIfNotFinite()
{
    // One test covers all four: a NaN or infinity persists in the sum, and opposite infinities add
    // up to NaN.
    if (! std::isfinite (x1 + x2 + y1 + y2))
        reset();
}

template <typename Sample>
void MatchedBiquad::processBlock (const Sample* input, Sample* output, int numSamples)
{
    auto local = *this; // The output cannot alias a local, so it all stays in registers.

    if (isFullyWet())
        for (int i = 0; i < numSamples; ++i)
            output[i] = static_cast<Sample> (local.step (input[i]));
    else
        for (int i = 0; i < numSamples; ++i)
            output[i] = static_cast<Sample> (local.blend (input[i], local.step (input[i])));

    x1 = local.x1;
    x2 = local.x2;
    y1 = local.y1;
    y2 = local.y2;
}

void MatchedBiquad::process (const float* input, float* output, int numSamples)
{
    processBlock (input, output, numSamples);
}

void MatchedBiquad::process (const double* input, double* output, int numSamples)
{
    processBlock (input, output, numSamples);
}

void MatchedBiquad::processPair (MatchedBiquad& left, const double* inLeft, double* outLeft, MatchedBiquad& right,
                                 const double* inRight, double* outRight, int numSamples)
{
    // Pair has no mix stage. Here the whole left block is written before the right is read, so
    // outLeft must not overlap inRight.
    if (! left.isFullyWet() || ! right.isFullyWet())
    {
        left.process (inLeft, outLeft, numSamples);
        right.process (inRight, outRight, numSamples);
        return;
    }

    Pair sections (left, right);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto y = sections.step (_mm_set_pd (inRight[i], inLeft[i]));
        _mm_storel_pd (outLeft + i, y);
        _mm_storeh_pd (outRight + i, y);
    }
}
