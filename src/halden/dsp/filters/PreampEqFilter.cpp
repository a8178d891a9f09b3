#include "halden/dsp/filters/PreampEqFilter.h"

#include "halden/dsp/Decibels.h"

namespace Halden
{
namespace
{
constexpr double potOhms = 100000.0;
constexpr double trebleEndStopOhms = 10000.0;
constexpr double bassEndStopOhms = 1.0;
constexpr float levelRangeDb = 18.0f;

/** The resistances on the two sides of a potentiometer's wiper. */
struct Pot
{
    Pot mirrored() const { return { upper, lower }; }

    double lower, upper;
};

Pot makePot (float position, double endStopOhms)
{
    return { position * potOhms + endStopOhms, (1.0f - position) * potOhms + endStopOhms };
}

/** The denominator of the network's transfer function, with the fixed parts' values multiplied out.
    The network is symmetrical: the numerator is the same polynomial with both pots mirrored.
*/
std::array<double, 3> networkPolynomial (Pot bass, Pot treble)
{
    const double r1 = treble.lower, r2 = treble.upper, rm = bass.lower, rg = bass.upper;

    const double constant = (r1 + r2) * (22000.01 + rg);
    const double linear = 1.4520013200003 * r2 + 2.200001e-05 * r1 * r2
                          + (0.00107800049 * r2 + 0.00103400047 * r1) * (rg + rm) + 1e-09 * rg * r2 * (r1 + rm);
    const double quadratic =
        (6.82440620400141e-08 + 1.03400047e-12 * r1) * r2 * (rg + rm) + 2.06800094e-12 * rm * rg * r2;

    return { constant, linear, quadratic };
}
} // namespace

PreampEqFilter::PreampEqFilter (float initialSampleRate) : ParametricIIRFilter (initialSampleRate)
{
    updateCoefficients();
}

void PreampEqFilter::updateCoefficients()
{
    const auto bassPot = makePot (getParameter (bass), bassEndStopOhms);
    const auto treblePot = makePot (getParameter (treble), trebleEndStopOhms);
    const double gain = decibelsToGain<double> (2.0f * levelRangeDb * getParameter (level) - levelRangeDb);

    Coefficients prototype { networkPolynomial (bassPot, treblePot),
                             networkPolynomial (bassPot.mirrored(), treblePot.mirrored()) };

    for (auto& coefficient : prototype.b)
        coefficient *= gain;

    setPrototype (prototype);
}
} // namespace Halden
