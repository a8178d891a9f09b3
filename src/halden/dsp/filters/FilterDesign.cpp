/*
 * Converts analogue filter polynomials to digital coefficients and evaluates the response of such
 * coefficients at one frequency. Both directions use rising powers, of s on the analogue side and
 * of the unit delay on the digital side.
 */
#include "halden/dsp/filters/FilterDesign.h"

#include <array>
#include <complex>
#include <numbers>

namespace
{
/** Substitutes for s in a polynomial and clears the fractions. */
std::array<double, 3> substitute (const double* polynomial, int order, double k)
{
    // Here s becomes k (1 - d) / (1 + d), with d the unit delay, and the result is multiplied by
    // (1 + d) to the given order. At order 2, { 1, 0, 0 } becomes { 1, 2, 1 }.
    const double constant = polynomial[0];
    const double linear = polynomial[1] * k;
    const double quadratic = polynomial[2] * k * k;

    if (order == 0)
        return { constant, 0.0, 0.0 };

    if (order == 1)
        return { constant + linear, constant - linear, 0.0 };

    return { constant + linear + quadratic, 2.0 * (constant - quadratic), constant - linear + quadratic };
}
} // namespace

void bilinearTransform (float sampleRate, const double* analogueA, const double* analogueB, double* a, double* b)
{
    // Both polynomials need the same order, the higher of the two, for the cleared fractions to
    // cancel.
    int order = 2;

    while (order > 0 && analogueA[order] == 0.0 && analogueB[order] == 0.0)
        --order;

    const auto denominator = substitute (analogueA, order, 2.0f * sampleRate);
    const auto numerator = substitute (analogueB, order, 2.0f * sampleRate);

    for (size_t i = 0; i < denominator.size(); ++i)
    {
        // Scales a[0] to 1, which evaluateFrequencyResponse() assumes by starting its denominator
        // at 1 without reading a[0].
        a[i] = denominator[i] / denominator[0];
        b[i] = numerator[i] / denominator[0];
    }
}

void evaluateFrequencyResponse (double* result, const double* a, const double* b, int order, double frequency,
                                double sampleRate)
{
    const auto unitDelay = std::polar (1.0, -2.0 * std::numbers::pi * frequency / sampleRate);
    std::complex<double> numerator = b[0], denominator = 1.0, delay = 1.0;

    for (int k = 1; k <= order; ++k)
    {
        delay *= unitDelay;
        numerator += b[k] * delay;
        denominator += a[k] * delay;
    }

    const auto response = numerator * std::conj (denominator) / std::norm (denominator);
    result[0] = response.real();
    result[1] = response.imag();
}

double evaluateMagnitude (const double* a, const double* b, int order, double frequency, double sampleRate)
{
    double response[2];
    evaluateFrequencyResponse (response, a, b, order, frequency, sampleRate);
    return std::sqrt (response[0] * response[0] + response[1] * response[1]);
}
