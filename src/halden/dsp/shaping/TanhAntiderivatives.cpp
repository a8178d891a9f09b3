/*
 * Computes the first and second antiderivatives of tanh over arrays, widening the float input to
 * double. The first needs only exp and log1p; the second also needs a dilogarithm, whose argument
 * secondAntiderivative first maps into 0 to 0.5, where the approximation holds. Samples don't
 * depend on one another.
 */
#include "halden/dsp/shaping/TanhAntiderivatives.h"

#include <cmath>

namespace
{
constexpr double ln2 = 0.69314718056;
constexpr double piSquaredOver6 = 1.6449340668482264;

/** A rational approximation of the dilogarithm for 0 <= t <= 0.5. */
double dilogarithm (double t)
{
    const double h = t * t;
    const double numerator = (-1.1538559607887415 * t + 2.647722269947311) * h + (-2.6883926818565422 * t + 1)
                             + (-0.010859777134152463 * t + 0.20886077795020608) * h * h;
    const double denominator = (-1.707670217395429 * t + 3.2712093293018634) * h + (-2.9383926818565635 * t + 1)
                               + (-0.039801343754084485 * t + 0.41596017228400606 + 0.0008274366897446666 * h) * h * h;
    return numerator * t / denominator;
}

double secondAntiderivative (double x)
{
    const double exponent = -2 * x;
    const double e = std::exp (exponent);
    const double softPlus = std::log1p (e);

    // The dilogarithm of -e, reflected into the range of the approximation.
    const double reflected = dilogarithm ((std::signbit (x) ? 1 : e) / (1 + e)) + softPlus * softPlus / 2;
    // For negative x the inversion formula swaps e for 1 / e, which adds the bracketed terms. At x
    // = 0 reflected is about 0.5822 + 0.2402 = 0.8224; half of it, 0.4112, cancels piSquaredOver6
    // / 4.
    const double term = std::signbit (x) ? reflected - (piSquaredOver6 + exponent * softPlus) : -reflected;

    return 0.5 * (term - (2 * ln2 - x) * x) + piSquaredOver6 / 4;
}
} // namespace

void logCoshBlock (const float* input, std::size_t count, double* output)
{
    for (std::size_t i = 0; i < count; ++i)
        output[i] = input[i] + std::log1p (std::exp (-2.0 * input[i])) - ln2;
}

void tanhSecondAntiderivativeBlock (const float* input, std::size_t count, double* output)
{
    for (std::size_t i = 0; i < count; ++i)
        output[i] = secondAntiderivative (input[i]);
}
