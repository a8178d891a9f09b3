/*
 * Fills a buffer with a window of a chosen shape, and supplies the Bessel function that the Kaiser
 * shape needs. Each point is worked out on its own in double precision, and rounded to the sample
 * type only when stored.
 */
#include "halden/dsp/spectral/WindowFunctions.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <numeric>
#include <optional>

namespace
{
constexpr double pi = std::numbers::pi;
constexpr double kaiserTolerance = 1e-15;

/** c0 - c1 cos (t) + c2 cos (2t) - ..., with t going once round the circle as the position goes from 0 to 1. */
double cosineSum (double position, std::initializer_list<double> coefficients)
{
    double sum = 0, sign = 1;
    int harmonic = 0;

    for (const double coefficient : coefficients)
    {
        // With { 0.5, 0.5 }, position 0 gives 0.5 - 0.5 = 0 and position 0.5 gives 0.5 + 0.5 = 1.
        sum += sign * coefficient * std::cos (2 * pi * harmonic++ * position);
        sign = -sign;
    }

    return sum;
}

/** A window of one point is the peak of its cosines. */
double blackmanHarris (double position, int n, std::initializer_list<double> coefficients)
{
    // A single point has position 0, where the alternating signs nearly cancel: 0.42323 - 0.49755
    // + 0.07922 = 0.0049.
    return n == 1 ? std::accumulate (coefficients.begin(), coefficients.end(), 0.0)
                  : cosineSum (position, coefficients);
}

double square (double x)
{
    return x * x;
}

std::optional<double> windowValue (WindowType type, int index, int n, double parameter)
{
    // At least 1, so that a window of one point does not divide by zero.
    const double span = std::max (n - 1, 1);
    const double position = index / span;        // 0 to 1
    const double offset = index - (n - 1) / 2.0; // points from the centre
    const double centred = 2 * offset / span;    // -1 to 1

    switch (type)
    {
        case WindowType::bartlett: return 1 - std::abs (centred);
        case WindowType::bartlettHann: return cosineSum (position, { 0.62, 0.38 }) - 0.24 * std::abs (centred);
        case WindowType::blackman: return cosineSum (position, { 0.42, 0.5, 0.08 });
        case WindowType::blackmanHarris3: return blackmanHarris (position, n, { 0.42323, 0.49755, 0.07922 });
        case WindowType::blackmanHarris4: return blackmanHarris (position, n, { 0.35875, 0.48829, 0.14128, 0.01168 });
        case WindowType::sine: return std::sin (pi * position);
        case WindowType::flatTop: return cosineSum (position, { 1, 1.93, 1.29, 0.388, 0.028 });
        // A Gaussian whose standard deviation is n * parameter / 2 points.
        case WindowType::gaussian: return std::exp (-2 * square (offset / (n * parameter)));
        case WindowType::hamming: return cosineSum (position, { 0.54, 0.46 });
        case WindowType::normalisedPeriodicHamming:
            // Dividing by n instead of n - 1 leaves out the point that would repeat the first:
            // four points lie at 0, 0.25, 0.5 and 0.75.
            return cosineSum (static_cast<double> (index) / n, { 25.0 / 46, 21.0 / 46 }) / (0.54 * n);
        case WindowType::hann: return cosineSum (position, { 0.5, 0.5 });
        case WindowType::kaiser:
            // The clamp keeps a rounding error at the ends from putting a negative number under
            // the root.
            return besselI0 (pi * parameter * std::sqrt (std::max (0.0, 1 - square (centred))), kaiserTolerance)
                   / besselI0 (pi * parameter, kaiserTolerance);
        case WindowType::sinc: return centred == 0 ? 1 : std::sin (pi * centred) / (pi * centred);
        case WindowType::rectangular: return 1;
        // Unlike bartlett, this stays above zero at the ends: for n = 4 they are 1 - 3 / 4 = 0.25.
        case WindowType::triangular: return 1 - 2 * std::abs (offset) / n;
        case WindowType::welch: return 1 - square (2 * offset / (span + 2));
    }

    // Reached only by a type without a case; fillWindow then leaves the buffer as it was.
    return std::nullopt;
}
} // namespace

template <typename T>
void fillWindow (T* window, int n, WindowType type, double parameter)
{
    for (int i = 0; i < n; ++i)
        if (const auto value = windowValue (type, i, n, parameter))
            window[i] = static_cast<T> (*value);
}

// Sums the power series of I0, whose terms are the squares of (x / 2)^k / k!. root holds the
// unsquared term, so each step needs one factor: for x = 2 it goes 1, 1, 0.5.
template <typename T>
T besselI0 (T x, T tolerance)
{
    T sum = 1, root = 1;

    for (int k = 1;; ++k)
    {
        root *= x / static_cast<T> (2 * k);
        const T next = sum + root * root;

        // Negated so that a NaN, as from an infinite sum, ends the loop too.
        if (! (std::abs (next - sum) > tolerance))
            return next;

        sum = next;
    }
}

template void fillWindow (float*, int, WindowType, double);
template void fillWindow (double*, int, WindowType, double);
template float besselI0 (float, float);
template double besselI0 (double, double);
