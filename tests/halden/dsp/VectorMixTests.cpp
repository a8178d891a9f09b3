/*
 * Checks vectorMixFastest, which writes gainA * a + gainB * b, against a scalar sum worked out for
 * each sample. One test runs a template for float and double, writing to a new array or over
 * either input; the other mixes floats into doubles. Both step through kernels, offsets and
 * lengths, and look at the whole array, so that a write outside the range shows too. The kernel
 * choice outlives a call, so both end by putting the fastest kernels back.
 */
#include "halden/dsp/VectorMix.h"

#include "platform/Cpu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

using namespace Halden;

namespace
{
// Where a mix writes. Over an input, a kernel has to read a sample before it stores a result at
// the same index, or it mixes its own output.
enum class Target
{
    newArray,
    overA,
    overB
};

// Mixes every length and offset in both kernels and compares each sample with the plain loop's sum of the two rounded
// products, bit for bit (NaNs as NaNs); samples outside the range must stay as they were.
template <typename T>
void expectThePlainLoopsSamples (int maximumLength)
{
    std::mt19937 random (7);
    std::uniform_real_distribution<T> sample (-1.5, 1.5);
    // A mix ends at maximumLength at the latest, so at least eight samples behind it stay unmixed
    // and show a kernel that writes too far.
    const int size = maximumLength + 8;
    std::vector<T> a ((size_t) size), b ((size_t) size);

    for (int i = 0; i < size; ++i)
    {
        a[(size_t) i] = sample (random);
        b[(size_t) i] = sample (random);
    }

    // Some odd values among the plain ones, on lanes that the vector form and the tail both reach.
    a[3] = std::numeric_limits<T>::quiet_NaN();
    b[10] = std::numeric_limits<T>::infinity();
    // Both gains are positive, so this lane adds minus infinity to infinity and has to come out as
    // a NaN.
    a[17] = -std::numeric_limits<T>::infinity();
    b[17] = std::numeric_limits<T>::infinity();
    a[size - 3] = std::numeric_limits<T>::denorm_min();
    b[size - 4] = std::numeric_limits<T>::max();

    const T gainA = T (0.7 * 0.6180339887), gainB = 1 - gainA;
    // A NaN is unequal even to itself, so it needs a branch of its own.
    const auto sameBits = [] (T x, T y) { return std::isnan (x) ? std::isnan (y) : x == y; };

    for (const bool isPortable : { true, false })
    {
        platform::setPortableKernelsOnly (isPortable);

        for (const Target target : { Target::newArray, Target::overA, Target::overB })
        {
            for (int offset = 0; offset < 3; ++offset)
            {
                // Takes each length from 0 to 40, then steps of 37: 77, 114 and so on, up to 595
                // when maximumLength is 600.
                for (int length = 0; length + offset <= maximumLength; length += length < 40 ? 1 : 37)
                {
                    // Fresh copies for each mix, as a target over an input destroys it. Plain sums
                    // stay within 1.5, so -9 stands out as a sample not written.
                    std::vector<T> inA = a, inB = b, out ((size_t) size, T (-9));
                    T* const destination = target == Target::overA   ? inA.data()
                                           : target == Target::overB ? inB.data()
                                                                     : out.data();
                    const std::vector<T> before (destination, destination + size);
                    vectorMixFastest (gainA, gainB, inA.data() + offset, inB.data() + offset, destination + offset,
                                      length);

                    for (int i = 0; i < size; ++i)
                    {
                        const bool isMixed = i >= offset && i < offset + length;
                        // Taken from a and b, which no mix touches. Storing to volatile rounds
                        // each product to T before the sum; otherwise the compiler may fuse a
                        // product and the sum into one step with a single rounding, and the last
                        // bit could differ.
                        volatile T partA = gainA * a[(size_t) i], partB = gainB * b[(size_t) i];
                        const T expected = isMixed ? T (partA + partB) : before[(size_t) i];
                        ASSERT_TRUE (sameBits (destination[i], expected))
                            << destination[i] << " for " << expected << ": portable " << isPortable << ", target "
                            << (int) target << ", offset " << offset << ", length " << length << ", index " << i;
                    }
                }
            }
        }
    }

    platform::setPortableKernelsOnly (false);
}
} // namespace

TEST (VectorMix, GivesThePlainLoopsSamplesInEitherKernel)
{
    expectThePlainLoopsSamples<float> (600);
    expectThePlainLoopsSamples<double> (600);
}

// A mix of floats into doubles gives each plain float sum widened, at every length and offset, in both kernels; the
// doubles outside the range stay as they were.
TEST (VectorMix, WidensThePlainLoopsSumsInEitherKernel)
{
    constexpr int maximumLength = 300, size = maximumLength + 8;
    std::mt19937 random (11);
    std::uniform_real_distribution<float> sample (-1.5f, 1.5f);
    std::vector<float> a (size), b (size);
    std::ranges::generate (a, [&] { return sample (random); });
    std::ranges::generate (b, [&] { return sample (random); });
    a[3] = std::numeric_limits<float>::quiet_NaN();
    b[10] = std::numeric_limits<float>::infinity();
    // The products are -0 and 0, whose sum is 0 and not -0; the comparison of bits below tells the
    // two apart.
    a[12] = -0.0f;
    b[12] = 0.0f;
    b[size - 4] = std::numeric_limits<float>::max();
    const float gainA = 0.43f, gainB = 0.57f;

    for (const bool isPortable : { true, false })
    {
        platform::setPortableKernelsOnly (isPortable);

        for (int offset = 0; offset < 3; ++offset)
        {
            for (int length = 0; length + offset <= maximumLength; length += length < 40 ? 1 : 37)
            {
                std::vector<double> out (size, -9);
                vectorMixFastest (gainA, gainB, a.data() + offset, b.data() + offset, out.data() + offset, length);

                for (int i = 0; i < size; ++i)
                {
                    // The sum is rounded as a float and widened after that. Widening the products
                    // first would keep bits that the float sum drops.
                    volatile float partA = gainA * a[(size_t) i], partB = gainB * b[(size_t) i];
                    const double expected = i >= offset && i < offset + length ? (double) (partA + partB) : -9;
                    ASSERT_TRUE (std::isnan (expected) ? std::isnan (out[(size_t) i])
                                                       : std::bit_cast<std::uint64_t> (out[(size_t) i])
                                                             == std::bit_cast<std::uint64_t> (expected))
                        << out[(size_t) i] << " for " << expected << ": portable " << isPortable << ", offset "
                        << offset << ", length " << length << ", index " << i;
                }
            }
        }
    }

    platform::setPortableKernelsOnly (false);
}
