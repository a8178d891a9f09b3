/*
 * Derives minimum phase from magnitudes by way of the cepstrum, for a packed spectrum and for
 * resampling an impulse response. Resampling takes the kernel's magnitude response, reads it at
 * the new length's bin positions, takes logarithms and builds a new kernel from them, so the
 * original phase is lost. The spectrum function keeps to one buffer and changes only the phase,
 * apart from clearing the DC bin.
 */
#include "halden/dsp/spectral/MinimumPhase.h"

#include "halden/dsp/SampleCounts.h"
#include "halden/dsp/VectorOperations.h"
#include "halden/dsp/convolution/KernelAnalysis.h"
#include "halden/dsp/spectral/RealFFTProcessor.h"

#include <algorithm>

namespace
{
constexpr int cepstrumOversampling = 8;
constexpr float relativePowerFloor = 1e-7f;

std::vector<float> magnitudeResponse (const float* kernel, int length)
{
    const auto size = static_cast<std::size_t> (std::max (Halden::powerOfTwoAtLeast (length), 2));
    std::vector<float> padded (size), re (size / 2 + 1), im (re.size());
    std::copy_n (kernel, length, padded.begin());
    Halden::RealFFTProcessor (size).performRealForwardSplit (padded.data(), re.data(), im.data());
    std::ranges::transform (re, im, re.begin(), [] (float a, float b) { return std::hypot (a, b); });
    return re;
}

/** Bin positions on an axis where a kernel's band reaches as far as its length, which scales with its rate. */
std::vector<float> binPositions (std::size_t bins, int kernelLength)
{
    std::vector<float> positions (bins);

    for (std::size_t bin = 0; bin < bins; ++bin)
        positions[bin] = static_cast<float> (bin) / static_cast<float> (bins) * static_cast<float> (kernelLength);

    return positions;
}

void takeFlooredLogarithms (std::vector<float>& magnitudes)
{
    // Stays 1 if no magnitude is positive. The floor keeps the logarithm finite, as one infinite
    // bin would spread over the whole cepstrum: with a smallest magnitude of 0.01, a zero becomes
    // 0.5 * ln (1e-9), about -10.4.
    float smallest = 1;

    for (const float magnitude : magnitudes)
        if (magnitude > 0)
            smallest = std::min (smallest, magnitude);

    for (float& magnitude : magnitudes)
        magnitude = 0.5f * std::log (magnitude * magnitude + smallest * relativePowerFloor);
}

/** The homomorphic method: fold the cepstrum onto positive times, cut it at the length, and exponentiate. */
void writeMinimumPhaseKernel (std::vector<float> logMagnitudes, float* kernel, int length)
{
    auto& re = logMagnitudes;
    std::vector<float> im (re.size()), signal (2 * (re.size() - 1));
    Halden::RealFFTProcessor fft (signal.size());

    fft.performRealInverseSplit (signal.data(), re.data(), im.data());
    // The cepstrum of a real, even log spectrum is symmetric, so doubling the positive times makes
    // up for the negative ones cleared below. Time zero has no mirror image and stays as it is.
    vectorScale (2, signal.data() + 1, length - 1);
    std::fill (signal.begin() + length + 1, signal.end(), 0.0f);
    fft.performRealForwardSplit (signal.data(), re.data(), im.data());

    for (std::size_t bin = 0; bin < re.size(); ++bin)
    {
        const float magnitude = std::exp (re[bin]), phase = im[bin];
        re[bin] = magnitude * std::cos (phase);
        im[bin] = magnitude * std::sin (phase);
    }

    fft.performRealInverseSplit (signal.data(), re.data(), im.data());
    std::copy_n (signal.begin(), length, kernel);
}
} // namespace

void makeMinimumPhaseSpectrum (float* out, const float* in, int n, float floorDb)
{
    const int size = n + 2, half = n / 2;

    for (int i = 0; i < size; i += 2)
    {
        out[i] = std::hypot (in[i], in[i + 1]);
        out[i + 1] = 0;
    }

    const float peak = *std::max_element (out, out + size);

    // An all-zero input leaves out all zeros, and no logarithm of zero is taken.
    if (peak == 0)
        return;

    const float floor = peak * std::pow (10.0f, -floorDb * 0.05f);
    // Must come before the loop, which replaces the magnitudes in the sum with their logarithms.
    out[0] = std::log (vectorSum (out, size) / static_cast<float> (size));

    for (int i = 2; i < size; i += 2)
        out[i] = std::log (std::max (out[i], floor));

    // Making the cepstrum odd turns the log magnitude into its Hilbert transform, the minimum phase.
    Halden::RealFFTProcessor fft (static_cast<std::size_t> (n));
    fft.performRealInverseFloat (out);
    // The value at time zero may stay: it adds a constant to the real parts only, and the loop
    // below reads just the imaginary ones.
    out[half] = 0;
    vectorScale (-1, out + half + 1, half - 1);
    fft.performRealForwardInPlace (out);

    // The input is read again here, long after out was overwritten, so the two arrays must not
    // overlap. The floor has shaped the phase but does not limit these values.
    for (int i = 2; i < size; i += 2)
    {
        const float phase = out[i + 1];
        out[i] = std::cos (phase) * in[i];
        out[i + 1] = std::sin (phase) * in[i];
    }

    out[0] = out[1] = 0;
}

void resampleImpulseResponse (const float* in, int inLength, float* out, int outLength)
{
    if (outLength < 1)
        return;

    const auto source = magnitudeResponse (in, inLength);
    const auto bins = static_cast<std::size_t> (Halden::powerOfTwoAtLeast (outLength)) * cepstrumOversampling / 2 + 1;
    // Lengths stand in for rates: going from 100 to 50 samples, the queries end near 49.8 and
    // cover the lower half of the source's band. Going from 100 to 200, those past the source's
    // last bin get 0, which the next step floors.
    auto target = linearInterpolate (binPositions (bins, outLength), binPositions (source.size(), inLength), source, 0);
    takeFlooredLogarithms (target);
    writeMinimumPhaseKernel (std::move (target), out, outLength);

    if (const int sounding = lengthWithoutTrailingZeros (in, inLength); sounding > 0)
    {
        // At least one sample stays, or a lone impulse taken to a lower rate would become silence.
        const int kept = static_cast<int> (static_cast<double> (sounding) * outLength / inLength);
        std::fill (out + std::max (kept, 1), out + outLength, 0.0f);
    }
}

std::vector<float> linearInterpolate (std::span<const float> queries, std::span<const float> positions,
                                      std::span<const float> values, float fill)
{
    // Queries and positions must ascend, as k only moves forward. Queries up to the first position
    // take the first value; those at or past the last of several positions keep the fill.
    // Positions 0, 1, 2 with values 10, 20, 40 give 15 at 0.5 and 30 at 1.5.
    std::vector<float> result (queries.size(), fill);

    if (positions.empty())
        return result;

    for (std::size_t i = 0, k = 0; i < queries.size(); ++i)
    {
        const float query = queries[i];

        if (query <= positions.front())
        {
            result[i] = values.front();
        }
        else if (query < positions.back())
        {
            // Ends in time because the query lies below the last position. It leaves the query
            // above positions[k] and not above positions[k + 1], so the divisor is positive even
            // where positions repeat.
            while (query > positions[k + 1])
                ++k;

            const float slope = (values[k + 1] - values[k]) / (positions[k + 1] - positions[k]);
            result[i] = values[k] + (query - positions[k]) * slope;
        }
    }

    return result;
}
