#pragma once

#include "halden/dsp/resampling/WindowedSinc.h"
#include "platform/Cpu.h"
#include "support/FusedMultiplyAdd.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <ranges>
#include <vector>

// The resampling wrappers' rate changes by two as plain loops over whole signals, to the bit: each output adds its
// products in the order the wrappers do, from the oldest sample to the newest, starting from zero, fused into one
// rounding where the processor has fused multiply-adds and rounded twice where it has not. With fused multiply-adds, a
// symmetric phase of 64 taps first adds the two samples that share each tap, and takes these pairs as the wrappers'
// vectors do: taps r, r + lanes, r + 2 lanes... of its older half for each r from 0, into two sums by turns. On the way
// down an output is the even taps' sum plus the odd taps' sum.
namespace support
{
template <typename T>
class PlainHalfBand
{
public:
    /** Unpaired, each output takes its products in tap order with fused multiply-adds too, as the wrappers once did. */
    explicit PlainHalfBand (bool pairsSharedTaps = true)
        : up (design (2), pairsSharedTaps),
          down (design (1), pairsSharedTaps)
    {
    }

    /** Zeros in between, then the up kernel. */
    std::vector<T> doubleRate (const std::vector<T>& signal) const
    {
        std::vector<T> result (2 * signal.size());

        for (std::size_t m = 0; m < result.size(); ++m)
            result[m] = (m % 2 == 0 ? up.even : up.odd).sum (signal, (std::ptrdiff_t) (m / 2));

        return result;
    }

    /** The down kernel, keeping the even samples; an odd length keeps its last sample's output. */
    std::vector<T> halveRate (const std::vector<T>& signal) const
    {
        std::vector<T> result ((signal.size() + 1) / 2), even (signal.size()), odd (signal.size());

        // Each phase of the kernel reads its own phase of the signal: sample 2k and the one before it.
        for (std::size_t k = 0; k < result.size(); ++k)
        {
            even[k] = signal[2 * k];
            odd[k] = k == 0 ? T {} : signal[2 * k - 1];
        }

        for (std::size_t k = 0; k < result.size(); ++k)
            result[k] = down.even.sum (even, (std::ptrdiff_t) k) + down.odd.sum (odd, (std::ptrdiff_t) k);

        return result;
    }

private:
    static std::vector<T> design (T gain)
    {
        constexpr int length = 129, centre = length / 2;
        std::vector<T> kernel (length);
        designWindowedSincLowpass (kernel.data(), length, 0.25f, WindowType::kaiser);

        for (int i = 0; i < length; ++i)
            kernel[(std::size_t) i] = (i % 2 == centre % 2 && i != centre) ? T {} : kernel[(std::size_t) i] * gain;

        return kernel;
    }

    /** The taps 2j + phase of a kernel, without the negligible ones at either end, and the j of the first. */
    struct Phase
    {
        std::vector<T> taps;
        std::ptrdiff_t first = 0;
        bool isPaired = true;

        Phase (const std::vector<T>& kernel, std::size_t phase, bool pairsSharedTaps) : isPaired (pairsSharedTaps)
        {
            for (auto i = phase; i < kernel.size(); i += 2)
                taps.push_back (kernel[i]);

            const auto negligible = [] (T tap) { return std::abs (tap) <= 1e-14; };

            while (! taps.empty() && negligible (taps.back()))
                taps.pop_back();

            while (! taps.empty() && negligible (taps.front()))
            {
                taps.erase (taps.begin());
                ++first;
            }
        }

        /** Sum over j of tap j times x[at - j], the oldest sample first, or in pairs. */
        T sum (const std::vector<T>& x, std::ptrdiff_t at) const
        {
            const bool fused = platform::hasAvx2();

            if (fused && isPaired && taps.size() == foldedLength
                && std::ranges::equal (taps, std::views::reverse (taps)))
                return sumInPairs (x, at);

            T total {};

            for (auto j = (std::ptrdiff_t) taps.size() - 1; j >= 0; --j)
            {
                const auto index = at - first - j;
                const T tap = taps[(std::size_t) j], sample = index >= 0 ? x[(std::size_t) index] : T {};
                total = fused ? fusedMultiplyAdd (tap, sample, total) : total + tap * sample;
            }

            return total;
        }

        static constexpr std::size_t foldedLength = 64;

        T sumInPairs (const std::vector<T>& x, std::ptrdiff_t at) const
        {
            constexpr std::size_t lanes = 32 / sizeof (T), steps = foldedLength / 2 / lanes;
            const auto oldest = at - first - (std::ptrdiff_t) foldedLength + 1;
            const auto sample = [&] (std::size_t m)
            {
                const auto index = oldest + (std::ptrdiff_t) m;
                return index >= 0 ? x[(std::size_t) index] : T {};
            };
            T sums[2] {};

            for (std::size_t r = 0; r < lanes; ++r)
            {
                for (std::size_t q = 0; q < steps; ++q)
                {
                    const auto k = q * lanes + r;
                    sums[q % 2] = fusedMultiplyAdd (taps[k], sample (k) + sample (foldedLength - 1 - k), sums[q % 2]);
                }
            }

            return sums[0] + sums[1];
        }
    };

    struct Kernel
    {
        Phase even, odd;
        Kernel (const std::vector<T>& taps, bool pairsSharedTaps)
            : even (taps, 0, pairsSharedTaps),
              odd (taps, 1, pairsSharedTaps)
        {
        }
    };

    Kernel up, down;
};

/** How far a played signal lies from the expected one, in dB against the expected one: the largest difference against
    its peak, and the difference's RMS against its RMS. */
struct Distance
{
    double peak = 0, rms = 0;
};

template <typename A, typename B>
Distance measureDistance (const std::vector<A>& played, const std::vector<B>& expected)
{
    double largest = 0, peak = 0, error = 0, power = 0;

    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        const double difference = (double) played.at (i) - (double) expected[i];
        largest = std::max (largest, std::abs (difference));
        peak = std::max (peak, std::abs ((double) expected[i]));
        error += difference * difference;
        power += (double) expected[i] * (double) expected[i];
    }

    return { 20 * std::log10 (largest / peak), 10 * std::log10 (error / power) };
}

/** The first index at which two signals differ in any bit, or their common length. */
template <typename T>
std::size_t findFirstDifferentBits (const std::vector<T>& a, const std::vector<T>& b)
{
    using Bits = std::conditional_t<sizeof (T) == 8, std::uint64_t, std::uint32_t>;
    std::size_t i = 0;

    while (i < a.size() && i < b.size() && std::bit_cast<Bits> (a[i]) == std::bit_cast<Bits> (b[i]))
        ++i;

    return i;
}
} // namespace support
