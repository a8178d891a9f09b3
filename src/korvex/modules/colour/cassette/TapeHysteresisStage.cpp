/*
 * Turns each input sample into a magnetic field and its slope, advances the magnetisation by one
 * explicit step, and outputs that magnetisation scaled. Both setSampleRate and updateCoefficients
 * must run before process, as the time step and the gain start at zero. What one sample leaves for
 * the next travels in state.
 */
#include "korvex/modules/colour/cassette/TapeHysteresisStage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr double coupling = 0.0016;
constexpr double coercivity = 0.47875;
constexpr double derivativeAlpha = 0.0005;
constexpr double highPassHz = 35;
constexpr double outputTrim = 0.5011872336; // -6 dB

struct Langevin
{
    double value, slope;
};

Langevin langevin (double q)
{
    // Near zero, coth q and 1 / q both grow without bound and almost cancel, so the limits are
    // used instead.
    if (std::abs (q) <= 0.001)
        return { q / 3, 1.0 / 3 };

    const double coth = 1 + 2 / (std::exp (2 * q) - 1);
    const double inverse = 1 / q;
    return { coth - inverse, inverse * inverse - coth * coth + 1 };
}
} // namespace

void TapeHysteresisStage::setSampleRate (double sampleRate)
{
    period = 1 / sampleRate;
    highPassCoefficient = 1 / (2 * std::numbers::pi * highPassHz / sampleRate + 1);
}

void TapeHysteresisStage::updateCoefficients()
{
    // The floor of 0.03 keeps this at or below sqrt (0.97) - 0.01, about 0.975, so the pinned
    // share in hysteresisDerivative stays above zero.
    reversibility = std::sqrt (1.0 - std::max (0.03f, width)) - 0.01;
    fullMagnetisation = (1.5f - saturation) * 1.5 + 0.5;
    inverseShape = (6 * drive + 0.01f) / fullMagnetisation;
    makeUpGain = (0.6f * width + 1) / ((1 - saturation) * 1.5 + 0.5);
}

double TapeHysteresisStage::hysteresisDerivative (double magnetisation, double field, double fieldSlope) const
{
    const auto curve = langevin ((field + coupling * magnetisation) * inverseShape);
    const double direction = fieldSlope > 0 ? 1 : -1;
    const double lag = fullMagnetisation * curve.value - magnetisation;

    const double pinned = 1 - reversibility;
    // Just after the field turns, the curve still lies on the old side of the magnetisation. This
    // part stays at zero until the curve has crossed over, or the magnetisation would move against
    // the field.
    const double irreversible =
        lag * direction > 0 ? pinned * lag / (pinned * direction * coercivity - coupling * lag) : 0;
    const double reversible = fullMagnetisation * inverseShape * reversibility * curve.slope;

    return (irreversible + reversible) * (fieldSlope / (1 - coupling * reversible));
}

void TapeHysteresisStage::process (double* samples, int count)
{
    const double halfPeriod = period / 2;
    const double slopeGain = (1 + derivativeAlpha) / period;
    const double gain = outputTrim * makeUpGain;
    auto last = state;

    for (int i = 0; i < count; ++i)
    {
        // The slope is that of the raw input, while the field is high-passed twice.
        const double input = samples[i];
        const double slope = slopeGain * (input - last.input) - derivativeAlpha * last.fieldSlope;
        const double once = highPassCoefficient * (last.highPassed[0] + input - last.input);
        const double field = highPassCoefficient * (last.highPassed[1] + once - last.highPassed[0]);
        const double lastField = last.highPassed[1];

        double m = last.magnetisation;
        // The first half step uses the old field. The second starts from the magnetisation just
        // reached and uses the mean of the old and new fields.
        m += halfPeriod * hysteresisDerivative (m, lastField, last.fieldSlope);
        m += halfPeriod * hysteresisDerivative (m, (field + lastField) / 2, (slope + last.fieldSlope) / 2);

        last = { input, { once, field }, slope, m };
        samples[i] = m * gain;
    }

    state = last;
}

void TapeHysteresisStage::resetIfNotFinite()
{
    // A bad input reaches the field and the slope within the same sample, so these three terms are
    // enough to test.
    if (! std::isfinite (state.highPassed[1] + state.fieldSlope + state.magnetisation))
        clear();
}
