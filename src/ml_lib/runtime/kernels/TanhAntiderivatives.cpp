#include "ml_lib/runtime/kernels/TanhAntiderivatives.h"

#include <cmath>

namespace
{
// These roundings of ln 2 and 2 ln 2 belong to the results: log cosh (0) comes out as about -5.5e-14.
constexpr double lnTwo = 0.69314718056;
constexpr double twoLnTwo = 1.38629436112;

constexpr double piSquaredOverSix = 1.6449340668482264;
constexpr double piSquaredOverTwentyFour = 0.4112335167120566;

/** A rational fit of the dilogarithm term, in t = 1 / (1 + e^(2|x|)), which lies in 0..0.5. */
double dilogarithmTerm (double t, double sign)
{
    const double t2 = t * t, t4 = t2 * t2;

    const double numerator = ((-1.1538559607887415 * t + 2.647722269947311) * t2 + (-2.6883926818565422 * t + 1)
                              + (-0.010859777134152463 * t + 0.20886077795020608) * t4)
                             * t * sign;
    const double denominator = (-1.707670217395429 * t + 3.2712093293018634) * t2 + (-2.9383926818565635 * t + 1)
                               + (-0.039801343754084485 * t + 0.41596017228400606 + 0.0008274366897446666 * t2) * t4;

    return numerator / denominator;
}

double tanhSecondAntiderivative (double x)
{
    const double c = -2 * x;
    const double e = std::exp (c);
    const double l = std::log1p (e);

    // From the sign bit, so that -0 and +0 take the two branches and the result stays odd.
    const double f = std::signbit (c) ? -1.0 : 1.0;
    const double g = (1 + f) / 2;
    const double t = (g + e * (1 - f) / 2) / (1 + e);

    return 0.5 * (dilogarithmTerm (t, f) + f * l * l / 2 - g * (piSquaredOverSix + c * l) - (twoLnTwo - x) * x)
           + piSquaredOverTwentyFour;
}
} // namespace

void logCoshBlock (const float* source, std::size_t count, double* destination)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        const double x = source[i];
        destination[i] = x + std::log1p (std::exp (-2 * x)) - lnTwo;
    }
}

void tanhSecondAntiderivativeBlock (const float* source, std::size_t count, double* destination)
{
    for (std::size_t i = 0; i < count; ++i)
        destination[i] = tanhSecondAntiderivative (source[i]);
}
