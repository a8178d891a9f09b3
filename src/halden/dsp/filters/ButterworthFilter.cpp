/*
 * Gives one section's analogue polynomials in rising powers of s, scaled so that the denominator's
 * constant term is 1. The types share the denominator and differ in the numerator.
 */
#include "halden/dsp/filters/ButterworthFilter.h"

#include "halden/dsp/filters/Nyquist.h"

#include <numbers>

Halden::TFilterCoefficients<double> designButterworthSection (ButterworthType type, int order, int section,
                                                              float cutoff, float sampleRate)
{
    constexpr double pi = std::numbers::pi;

    const double twiceRate = 2.0f * sampleRate;
    // The tangent offsets the frequency warping of a bilinear transform whose constant is twice
    // the sample rate.
    const double corner = twiceRate * std::tan (2.0 * pi * Halden::keepBelowNyquist (cutoff, sampleRate) / twiceRate);

    // Order 3 has its first-order section at index 1; an even order's indices stop before order /
    // 2.
    const bool isFirstOrder = section == order / 2;
    // Order 2, section 0 gives -2 cos(3 pi / 4), about 1.414.
    const double damping = isFirstOrder ? 1.0 : -2.0 * std::cos (pi * (2 * section + order + 1) / (2 * order));
    const double linear = damping / corner;
    const double quadratic = isFirstOrder ? 0.0 : 1.0 / (corner * corner);
    const std::array denominator { 1.0, linear, quadratic };

    switch (type)
    {
        case ButterworthType::highPass: return { denominator, { 0.0, isFirstOrder ? linear : 0.0, quadratic } };
        case ButterworthType::bandPass: return { denominator, { 0.0, linear, 0.0 } };
        case ButterworthType::bandStop: return { denominator, { 1.0, 0.0, quadratic } };
        case ButterworthType::lowPass: break;
    }

    return { denominator, { 1.0, 0.0, 0.0 } };
}
