#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

// Test signals, and measurements in plain double precision that share nothing with the code under test.
namespace support
{
template <typename Sample = double>
std::vector<Sample> makeSine (double frequency, double sampleRate, size_t length, double amplitude = 1)
{
    std::vector<Sample> signal (length);

    for (size_t i = 0; i < length; ++i)
        signal[i] = (Sample) (amplitude * std::sin (2 * std::numbers::pi * frequency * (double) i / sampleRate));

    return signal;
}

template <typename Sample = double>
std::vector<Sample> makeNoise (size_t length, double amplitude = 1, unsigned seed = 1)
{
    std::mt19937 generator (seed);
    std::vector<Sample> signal (length);

    for (auto& sample : signal)
        sample = (Sample) (amplitude * ((double) generator() * 0x1p-31 - 1));

    return signal;
}

template <typename Sample = double>
std::vector<Sample> makeImpulse (size_t length, size_t position = 0, double amplitude = 1)
{
    std::vector<Sample> signal (length);
    signal[position] = (Sample) amplitude;
    return signal;
}

/** Two channels: noise at full scale, and bursts of quieter noise between stretches of exact silence. */
template <typename Sample = double>
std::array<std::vector<Sample>, 2> makeNoiseAndBursts (size_t length, size_t burstLength = 300)
{
    auto bursts = makeNoise<Sample> (length, 0.1, 2);

    for (size_t i = 0; i < length; ++i)
        if (i / burstLength % 2 == 1)
            bursts[i] = 0;

    return { makeNoise<Sample> (length), bursts };
}

/** Noise and bursts, with a NaN in one channel and an infinity in the other at a third of the way, and the other way
    round at two thirds: far enough apart that no filter meets two at once. */
template <typename Sample = double>
std::array<std::vector<Sample>, 2> makeNoiseAndBurstsWithNanAndInfinity (size_t length)
{
    auto signal = makeNoiseAndBursts<Sample> (length);
    const auto nan = std::numeric_limits<Sample>::quiet_NaN(), infinity = std::numeric_limits<Sample>::infinity();
    signal[0][length / 3] = signal[1][2 * length / 3] = nan;
    signal[1][length / 3] = signal[0][2 * length / 3] = -infinity;
    return signal;
}

/** Noise and bursts, with a NaN in one channel and an infinity in the other this many samples before the end. Where a
    filter or a feedback keeps them, every later output is NaN: before them, every sample can be compared. */
template <typename Sample = double>
std::array<std::vector<Sample>, 2> makeNoiseAndBurstsEndingInNanAndInfinity (size_t length, size_t tail)
{
    auto signal = makeNoiseAndBursts<Sample> (length);
    signal[0][length - tail] = std::numeric_limits<Sample>::quiet_NaN();
    signal[1][length - tail] = -std::numeric_limits<Sample>::infinity();
    return signal;
}

inline double toDecibels (double gain)
{
    return 20 * std::log10 (gain);
}

inline double fromDecibels (double decibels)
{
    return std::pow (10.0, decibels / 20);
}

bool isFinite (const auto& signal)
{
    return std::ranges::all_of (signal, [] (auto sample) { return std::isfinite (sample); });
}

/** The largest finite magnitude of a signal, 0 where it has none. */
double getFinitePeak (const auto& signal)
{
    double peak = 0;

    for (const double sample : signal)
        if (std::isfinite (sample))
            peak = std::max (peak, std::abs (sample));

    return peak;
}

/** Whether a sample stands within a tolerance of what its plain form gives, or is not finite alike: any NaN as any
    other, an infinity with its sign. */
inline bool isNearPlainSample (double sample, double plain, double tolerance)
{
    if (std::isnan (sample) || std::isnan (plain))
        return std::isnan (sample) && std::isnan (plain);

    if (std::isinf (sample) || std::isinf (plain))
        return sample == plain;

    return std::abs (sample - plain) <= tolerance;
}

size_t findPeakIndex (const auto& signal)
{
    return (size_t) (std::ranges::max_element (signal, {}, [] (auto sample) { return std::abs (sample); })
                     - std::begin (signal));
}

double getPeak (const auto& signal)
{
    return std::abs (signal[findPeakIndex (signal)]);
}

/** The slope of the straight line through points (x, y), by least squares. */
inline double getFittedSlope (const std::vector<std::pair<double, double>>& points)
{
    double count = 0, sumX = 0, sumY = 0, sumXX = 0, sumXY = 0;

    for (const auto& [x, y] : points)
    {
        count += 1;
        sumX += x;
        sumY += y;
        sumXX += x * x;
        sumXY += x * y;
    }

    return (count * sumXY - sumX * sumY) / (count * sumXX - sumX * sumX);
}

double getRms (const auto& signal)
{
    double energy = 0;

    for (const double sample : signal)
        energy += sample * sample;

    return std::sqrt (energy / (double) std::size (signal));
}

/** The largest difference over the shorter signal's length; infinite where either is not finite. */
double getLargestDifference (const auto& a, const auto& b)
{
    double largest = 0;

    for (size_t i = 0; i < std::min (std::size (a), std::size (b)); ++i)
    {
        const auto difference = std::abs ((double) a[i] - (double) b[i]);
        largest = std::isnan (difference) ? std::numeric_limits<double>::infinity() : std::max (largest, difference);
    }

    return largest;
}

/** One point of a plain Fourier transform. Of an impulse response, that is its gain and phase. */
std::complex<double> getSpectrumAt (const auto& signal, double frequency, double sampleRate)
{
    std::complex<double> sum;

    for (size_t i = 0; i < std::size (signal); ++i)
        sum += (double) signal[i] * std::polar (1.0, -2 * std::numbers::pi * frequency * (double) i / sampleRate);

    return sum;
}

/** The amplitude of a sine in a signal that holds a whole number of its periods. */
double getAmplitudeAt (const auto& signal, double frequency, double sampleRate)
{
    return 2 * std::abs (getSpectrumAt (signal, frequency, sampleRate)) / (double) std::size (signal);
}

/** Direct convolution, cut to the signal's length. */
std::vector<double> convolve (const auto& signal, const auto& response)
{
    std::vector<double> output (std::size (signal));

    for (size_t i = 0; i < output.size(); ++i)
        for (size_t tap = 0; tap < std::min (i + 1, std::size (response)); ++tap)
            output[i] += (double) response[tap] * (double) signal[i - tap];

    return output;
}
/** The rate of a vibrato on a tone, from half a second on: the wave at the rate moves the phase of each period of the
    tone, which swings by far less than half a turn about its middle. 0 when it crosses its middle fewer than twice. */
inline double getVibratoRate (const std::vector<float>& output, double toneHz, double sampleRate)
{
    const auto period = (size_t) std::lround (sampleRate / toneHz), start = (size_t) (sampleRate / 2);

    if (output.size() < start + period)
        return 0;

    const std::vector<float> settled (output.begin() + (std::ptrdiff_t) start, output.end());
    const double middle = std::arg (getSpectrumAt (settled, toneHz, sampleRate));
    std::vector<double> crossings;
    double before = 0;

    for (size_t k = 0; (k + 1) * period <= settled.size(); ++k)
    {
        const std::vector<float> one (settled.begin() + (std::ptrdiff_t) (k * period),
                                      settled.begin() + (std::ptrdiff_t) ((k + 1) * period));
        const double after =
            std::remainder (std::arg (getSpectrumAt (one, toneHz, sampleRate)) - middle, 2 * std::numbers::pi);

        if (k > 0 && before < 0 && after >= 0)
            crossings.push_back ((double) (k - 1) + before / (before - after));

        before = after;
    }

    if (crossings.size() < 2)
        return 0;

    return (double) (crossings.size() - 1) * toneHz / (crossings.back() - crossings.front());
}

/** How fast the level of one signal falls against another's, in dB per second: the slope of their levels' ratio in
    stretches of 20 ms, where both are above 1e-6. */
inline double getRelativeSlopeDbPerSecond (const std::vector<float>& reference, const std::vector<float>& tilted,
                                           double sampleRate)
{
    const auto stretch = (size_t) (sampleRate / 50);
    std::vector<std::pair<double, double>> points;

    for (size_t start = stretch; start + stretch <= std::min (reference.size(), tilted.size()); start += stretch)
    {
        const auto level = [&] (const std::vector<float>& signal)
        { return getRms (std::span (signal).subspan (start, stretch)); };

        if (const double a = level (reference), b = level (tilted); a > 1e-6 && b > 1e-6)
            points.emplace_back ((double) start / sampleRate, toDecibels (b / a));
    }

    return getFittedSlope (points);
}
} // namespace support
