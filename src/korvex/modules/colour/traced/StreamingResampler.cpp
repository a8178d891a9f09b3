/*
 * Resamples a stream by weighting buffered input with a windowed sinc. push adds one input period
 * to bufferedTicks, and pull takes off one output period for each sample it writes, so that count
 * alone decides when output is ready and where it falls between inputs. Instances share one
 * read-only kernel table.
 */
#include "korvex/modules/colour/traced/StreamingResampler.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iostream>
#include <numbers>
#include <numeric>

namespace
{
constexpr int lobes = 12, taps = 2 * lobes, lookAhead = lobes + 1;
constexpr int subPhases = 8192;

double lanczos (double x)
{
    // The formula below would be 0 / 0 at zero, where its limit is 1.
    if (std::abs (x) < 1e-7)
        return 1;

    const double angle = std::numbers::pi * x;
    return lobes * std::sin (angle) * std::sin (angle / lobes) / (angle * angle);
}

/** A row of taps for each sub-phase from 0 to 1, and one more to interpolate towards. */
std::vector<double> makeKernel()
{
    std::vector<double> rows;
    rows.reserve ((subPhases + 2) * taps);

    for (int row = 0; row < subPhases + 2; ++row)
        for (int tap = 0; tap < taps; ++tap)
            rows.push_back (lanczos (tap + static_cast<double> (row) / subPhases - lobes));

    return rows;
}

const double* getSharedKernel()
{
    // Built once, by the first caller, at a cost of 8194 * 24 Lanczos values.
    static const auto kernel = makeKernel();
    return kernel.data();
}

std::int64_t toWholeRate (float rate)
{
    if (rate != std::trunc (rate))
        std::cerr << "Sample rate " << rate << " is not a whole number; truncated." << std::endl;

    // At least 1, because the constructor divides by the rates.
    return std::max<std::int64_t> (1, static_cast<std::int64_t> (rate));
}
} // namespace

StreamingResampler::StreamingResampler (float inputRate, float outputRate, int longestPush) : kernel (getSharedKernel())
{
    const auto input = toWholeRate (inputRate), output = toWholeRate (outputRate);
    const auto divisor = std::gcd (input, output);
    // From 44100 to 48000 the divisor is 300, so an input lasts 160 ticks and an output 147. Whole
    // numbers keep the timing from drifting.
    inputTicks = output / divisor;
    outputTicks = input / divisor;

    const auto backlog = 2 * taps + 4 * (input / output + 1);
    // A power of two, so that masking with ringSize - 1 wraps any index, even a negative one. A
    // longestPush of 512 from 44100 to 48000 needs 512 + 52 = 564, which becomes 1024.
    ringSize = static_cast<std::int64_t> (std::bit_ceil (static_cast<std::uint64_t> (longestPush + backlog)));
    ring.resize (static_cast<std::size_t> (2 * ringSize));
}

void StreamingResampler::push (double sample)
{
    double* slot = ring.data() + writeIndex;
    slot[0] = slot[ringSize] = sample;
    writeIndex = (writeIndex + 1) & (ringSize - 1);
    bufferedTicks += inputTicks;
}

int StreamingResampler::inputsRequired() const
{
    // Leaves one output to spare after the next pull. A new 44100 to 48000 resampler needs 14
    // inputs: 14 * 160 - 147 = 2093 ticks, still above the 13 * 160 = 2080 that pull asks for.
    const double buffered = static_cast<double> (bufferedTicks - outputTicks) / static_cast<double> (inputTicks);
    return static_cast<int> (std::max (lookAhead - buffered + 1, 0.0));
}

int StreamingResampler::pull (double* destination, int count)
{
    int written = 0;

    for (; written < count && bufferedTicks > lookAhead * inputTicks; ++written)
    {
        const auto samplesBack = (bufferedTicks + inputTicks - 1) / inputTicks;
        const auto ticksPastSample = samplesBack * inputTicks - bufferedTicks;
        // Above 0 and up to subPhases inclusive. With 160 ticks per input, 2240 buffered ticks
        // give exactly 8192, where nextRow needs the table's extra row; 2093 give 665.6, which
        // blends rows 665 and 666.
        const double phase = (1 - static_cast<double> (ticksPastSample) / static_cast<double> (inputTicks)) * subPhases;
        const auto rowIndex = static_cast<int> (phase);

        const double* row = kernel + rowIndex * taps;
        const double* samples = ring.data() + ((writeIndex - samplesBack - lobes) & (ringSize - 1));
        double thisRow = 0, nextRow = 0;

        for (int tap = 0; tap < taps; ++tap)
        {
            thisRow += row[tap] * samples[tap];
            nextRow += row[tap + taps] * samples[tap];
        }

        destination[written] = thisRow + (phase - rowIndex) * (nextRow - thisRow);
        bufferedTicks -= outputTicks;
    }

    return written;
}

void StreamingResampler::clearHistory()
{
    std::ranges::fill (ring, 0.0);
}
