/*
 * Designs one biquad from the filter settings, with the denominator in a and the numerator in b.
 * designRBJFilter() derives A, alpha and the cosine from gain, Q and frequency, and unnormalised()
 * picks the polynomials for the type. Both are then divided by the original a[0], and the output
 * gain goes into the numerator alone.
 */
#include "halden/dsp/filters/RBJFilter.h"

#include "halden/dsp/Decibels.h"
#include "halden/dsp/filters/Nyquist.h"

namespace Halden
{
namespace
{
using Coefficients = TFilterCoefficients<double>;

// Whatever alpha is, the gain comes to A * A at zero frequency and to 1 at the Nyquist frequency.
Coefficients lowShelf (double A, double alpha, double c)
{
    const double t = 2.0 * std::sqrt (A) * alpha;

    return { { (A + 1) + (A - 1) * c + t, -2 * ((A - 1) + (A + 1) * c), (A + 1) + (A - 1) * c - t },
             { A * ((A + 1) - (A - 1) * c + t), 2 * A * ((A - 1) - (A + 1) * c), A * ((A + 1) - (A - 1) * c - t) } };
}

/** The low shelf reflected about a quarter of the sample rate. */
Coefficients highShelf (double A, double alpha, double c)
{
    // Negating c mirrors the corner frequency, and negating the middle terms puts -z for z, so the
    // gain of A * A moves from zero frequency to Nyquist.
    auto shelf = lowShelf (A, alpha, -c);
    shelf.a[1] = -shelf.a[1];
    shelf.b[1] = -shelf.b[1];
    return shelf;
}

/** The cookbook's formulas, in its symbols; c is the cosine of the angular frequency. */
Coefficients unnormalised (RBJFilterType type, double A, double alpha, double c)
{
    const std::array poles { 1 + alpha, -2 * c, 1 - alpha };

    switch (type)
    {
        case RBJFilterType::lowPass: return { poles, { (1 - c) / 2, 1 - c, (1 - c) / 2 } };
        case RBJFilterType::highPass: return { poles, { (1 + c) / 2, -(1 + c), (1 + c) / 2 } };
        case RBJFilterType::bandPass: return { poles, { alpha, 0, -alpha } };
        case RBJFilterType::notch: return { poles, { 1, -2 * c, 1 } };
        case RBJFilterType::lowShelf: return lowShelf (A, alpha, c);
        case RBJFilterType::highShelf: return highShelf (A, alpha, c);
        case RBJFilterType::peaking:
            return { { 1 + alpha / A, -2 * c, 1 - alpha / A }, { 1 + alpha * A, -2 * c, 1 - alpha * A } };
        case RBJFilterType::allPass: break;
    }

    // The all-pass numerator is the denominator reversed, which keeps the gain at 1 for every
    // frequency.
    return { poles, { 1 - alpha, -2 * c, 1 + alpha } };
}
} // namespace

TFilterCoefficients<double> designRBJFilter (const RBJFilterSettings& settings, float sampleRate)
{
    if (! settings.enabled)
        return { { 1, 0, 0 }, { 1, 0, 0 } };

    const double omega = 2.0 * std::numbers::pi * keepBelowNyquist (settings.frequency, sampleRate) / sampleRate;
    const double alpha = std::sin (omega) / (2.0 * settings.q);
    // The decibels are halved because the shelves and the peak reach A * A: 12 dB gives an A of
    // about 2 and a gain of about 4.
    auto result = unnormalised (settings.type, decibelsToGain (settings.gainDb / 2.0), alpha, std::cos (omega));

    // Kept as a copy, because the first loop turns a[0] into 1 while later terms still need the
    // divisor.
    const double a0 = result.a[0];
    const double outputGain = decibelsToGain (settings.outputGainDb);

    for (auto& coefficient : result.a)
        coefficient /= a0;

    for (auto& coefficient : result.b)
        coefficient = outputGain * coefficient / a0;

    return result;
}
} // namespace Halden
