/*
 * Finds the shift at which two signals match best, by convolving one with the reverse of the
 * other. Both are cut into partitions of equal size and transformed once. Each output block is the
 * sum of the products of partitions whose indices add up to the block's number, and the blocks are
 * joined by overlap-add. Only the highest peak is remembered, so the correlation is never stored
 * as a whole.
 */
#include "korvex/tracing/analysis/CrossCorrelation.h"

#include "halden/dsp/spectral/RealFFTProcessor.h"

#include <algorithm>
#include <bit>
#include <ranges>

namespace
{
constexpr std::size_t largestPartition = 1 << 19;

struct Spectrum
{
    // A real transform of twice the partition size has one bin more than the partition has
    // samples.
    explicit Spectrum (std::size_t partitionSize) : re (partitionSize + 1), im (partitionSize + 1) {}

    void clear()
    {
        std::ranges::fill (re, 0.0f);
        std::ranges::fill (im, 0.0f);
    }

    // Accumulates a complex product. The real parts are updated before the imaginary ones are
    // worked out, so neither operand may be this spectrum.
    void addProduct (const Spectrum& a, const Spectrum& b)
    {
        for (std::size_t bin = 0; bin < re.size(); ++bin)
            re[bin] += a.re[bin] * b.re[bin] - a.im[bin] * b.im[bin];

        for (std::size_t bin = 0; bin < im.size(); ++bin)
            im[bin] += a.re[bin] * b.im[bin] + a.im[bin] * b.re[bin];
    }

    std::vector<float> re, im;
};

/** The spectra of consecutive partitions, each padded with as many zeros. */
template <typename Signal>
std::vector<Spectrum> transformPartitions (const Signal& signal, Halden::RealFFTProcessor& fft,
                                           const Cancellation& cancellation)
{
    // Two partitions of N samples convolve to 2N - 1, which fits the transform of 2N, so nothing
    // wraps around.
    const auto partitionSize = fft.getSize() / 2;
    std::vector<float> padded (fft.getSize());
    std::vector<Spectrum> spectra;

    for (std::size_t start = 0; start < signal.size(); start += partitionSize)
    {
        cancellation.check();
        const auto first = signal.begin() + static_cast<std::ptrdiff_t> (start);
        // The last partition may be shorter, and the fill then also clears what the previous one
        // left: with N = 4 and 6 samples, the second has 2 samples and 6 zeros.
        const auto end = std::copy_n (first, std::min (partitionSize, signal.size() - start), padded.begin());
        std::fill (end, padded.end(), 0.0f);

        auto& spectrum = spectra.emplace_back (partitionSize);
        fft.performRealForwardSplit (padded.data(), spectrum.re.data(), spectrum.im.data());
    }

    return spectra;
}
} // namespace

int computeLagFromCrossCorrelation (std::span<const float> x, std::span<const float> y,
                                    const Cancellation& cancellation)
{
    // Signals of 100000 and 90000 samples give one partition of 131072 each; longer ones are split
    // at the limit.
    const auto partitionSize = std::min (std::bit_ceil (std::max (x.size(), y.size())), largestPartition);
    Halden::RealFFTProcessor fft (2 * partitionSize);
    const auto xSpectra = transformPartitions (x, fft, cancellation);
    const auto ySpectra = transformPartitions (std::views::reverse (y), fft, cancellation);

    Spectrum sum (partitionSize);
    std::vector<float> block (2 * partitionSize), overlap (partitionSize);
    std::size_t peakIndex = 0;
    float peak = 0;

    // The last round has no products left and only brings out the remaining overlap. With two
    // partitions each there are four rounds, and round 1 adds the pairs (0, 1) and (1, 0).
    for (std::size_t partition = 0; partition < xSpectra.size() + ySpectra.size(); ++partition)
    {
        cancellation.check();
        sum.clear();

        for (std::size_t i = 0; i <= partition && i < xSpectra.size(); ++i)
            if (partition - i < ySpectra.size())
                sum.addProduct (xSpectra[i], ySpectra[partition - i]);

        fft.performRealInverseSplit (block.data(), sum.re.data(), sum.im.data());

        for (std::size_t i = 0; i < partitionSize; ++i)
        {
            // The magnitude lets a recording with inverted polarity align too. Of equal peaks the
            // earliest wins.
            if (const float magnitude = std::abs (block[i] + overlap[i]); magnitude > peak)
            {
                peak = magnitude;
                peakIndex = partition * partitionSize + i;
            }

            overlap[i] = block[partitionSize + i];
        }
    }

    // Index y.size() - 1 stands for no shift. If x is a y of 4 samples delayed by 2, the peak is
    // at 5 and the lag is 5 - 4 + 1 = 2. The casts come before the subtraction because a negative
    // lag would wrap in unsigned arithmetic.
    return static_cast<int> (peakIndex) - static_cast<int> (y.size()) + 1;
}
