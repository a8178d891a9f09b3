#include "halden/dsp/SineBlocks.h"

#include "halden/dsp/DoubleLanes.h"
#include "platform/Cpu.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

// Built without contraction to fused multiply-adds, so that both forms round alike.
namespace Halden::SineBlocks
{
namespace
{
using DoubleLanes::Avx2Lanes;
using DoubleLanes::evaluate;
using DoubleLanes::Sse2Lanes;

// pi in two parts, the first with its last 20 bits zero, so that a float angle less once or twice it is exact.
constexpr double piHigh = 3.14159265346825122833e+00, piLow = 1.21542010130123844986e-10;
constexpr double oneOverPi = 3.18309886183790671538e-01, quarterPi = 0.78539816339744830962;

// Below this the float sine may be subnormal, whose rounding the test of the last bits below does not follow.
constexpr double lowestOwnAngle = 0x1p-100;

// sin r = r + r z (-1/3! + z/5! - ...), z = r^2, for |r| up to pi / 2: Taylor's series to r^17, the rest below 5e-14
// of the sine, a millionth of a float's unit in the last place.
constexpr double sineSeries[] { -1.0 / 6,        1.0 / 120,        -1.0 / 5040,          1.0 / 362880,
                                -1.0 / 39916800, 1.0 / 6227020800, -1.0 / 1307674368000, 1.0 / 355687428096000 };

// How near halfway between two floats a value must lie for the library to give it, as a share of a float's unit in the
// last place, by the size of r. Scanned over every float angle up to 2 pi, glibc's sinf rounds the other way from the
// value here only within 0.0074 of halfway where |r| is below 1/16, 0.026 up to 1/8, 0.061 up to pi / 4 and 0.0009
// beyond: about twice those and four times the last, so that a library that differs fails the tests rather than the
// sound. MinGW's never does, and the band need only hold this value's own error, a millionth of a unit, many times
// over.
#if defined(_WIN32)
constexpr double smallBand = 1.0 / 4096, middleBand = 1.0 / 4096, nearBand = 1.0 / 4096, farBand = 1.0 / 4096;
#else
constexpr double smallBand = 1.0 / 64, middleBand = 1.0 / 16, nearBand = 0.125, farBand = 1.0 / 256;
#endif

/** sin x, and in needsLibrary the lanes whose float the library must give. x = k pi + r, with k the whole number
    nearest x / pi and r at most pi / 2 either way, and sin x = (-1)^k sin r. */
template <typename Lanes>
KORVEX_INLINE typename Lanes::Real sineOf (typename Lanes::Real x, typename Lanes::Real& needsLibrary)
{
    using L = Lanes;

    // Adding 1.5 2^52 rounds to a whole number: k is 0, 1 or 2 for the angles of our own.
    const auto shifter = L::set (6755399441055744.0);
    const auto k = L::sub (L::add (L::mul (x, L::set (oneOverPi)), shifter), shifter);
    const auto r = L::sub (L::sub (x, L::mul (k, L::set (piHigh))), L::mul (k, L::set (piLow)));
    const auto z = L::mul (r, r);
    const auto sineOfR = L::add (r, L::mul (L::mul (r, z), evaluate<L> (sineSeries, z)));
    const auto result = L::select (L::isEqual (k, L::set (1.0)), L::sub (L::set (0.0), sineOfR), sineOfR);

    // The 29 bits that rounding to float drops, as 1 + bits 2^-52: halfway is 1 + 2^-24, and a float's unit 2^-23.
    const auto dropped =
        L::realOf (L::orBits (L::andBits (L::bitsOf (result), L::setBits (0x1fffffffLL)), L::bitsOf (L::set (1.0))));
    const auto fromHalfway = L::abs (L::sub (dropped, L::set (1.0 + 0x1p-24)));
    const auto size = L::abs (r);
    const auto nearOrFar =
        L::select (L::isGreater (size, L::set (quarterPi)), L::set (farBand * 0x1p-23), L::set (nearBand * 0x1p-23));
    const auto smallOrMiddle =
        L::select (L::isLess (size, L::set (0.0625)), L::set (smallBand * 0x1p-23), L::set (middleBand * 0x1p-23));
    const auto band = L::select (L::isLess (size, L::set (0.125)), smallOrMiddle, nearOrFar);

    // Not-a-number is not within our range either, and neither is zero, whose sign the sum above can lose.
    const auto isOther =
        L::either (L::isLess (x, L::set (lowestOwnAngle)), L::isNotAtMost (x, L::set (highestOwnAngle)));
    needsLibrary = L::either (L::isLess (fromHalfway, band), isOther);
    return result;
}

template <typename Lanes>
KORVEX_INLINE void forEach (const float* input, float* output, int numSamples)
{
    constexpr int width = Lanes::width, step = 2 * width;

    // In pieces, on the stack: the angles, kept for the library's few calls after the lanes' loop, padded with ones to
    // whole pairs of registers, whose long chains of sums overlap; one bit for each that needs the library. The sines
    // go straight out, but for a last pair that the block ends within.
    constexpr int pieceLength = 256, wordLength = 64;
    float angles[pieceLength], lastSines[step];

    for (int start = 0; start < numSamples; start += pieceLength)
    {
        const int n = std::min (pieceLength, numSamples - start);
        float* const sines = output + start;
        std::copy_n (input + start, n, angles);
        std::fill (angles + n, angles + pieceLength, 1.0f);
        std::uint64_t needsLibrary[pieceLength / wordLength] {};

        for (int i = 0; i < n; i += step)
        {
            auto firstNeeds = Lanes::set (0.0), secondNeeds = Lanes::set (0.0);
            const auto first = sineOf<Lanes> (Lanes::load (angles + i), firstNeeds);
            const auto second = sineOf<Lanes> (Lanes::load (angles + i + width), secondNeeds);
            auto needs = (unsigned) (Lanes::maskBits (firstNeeds) | Lanes::maskBits (secondNeeds) << width);
            const bool isWhole = i + step <= n;
            float* const to = isWhole ? sines + i : lastSines;
            Lanes::store (first, to);
            Lanes::store (second, to + width);

            if (! isWhole)
            {
                std::copy_n (lastSines, n - i, sines + i);
                needs &= (1u << (n - i)) - 1;
            }

            needsLibrary[i / wordLength] |= (std::uint64_t) needs << (i % wordLength);
        }

        // Only the library's few calls remain: one branch for each of them and one for each word.
        for (int word = 0; word < pieceLength / wordLength; ++word)
            for (auto bits = needsLibrary[word]; bits != 0; bits &= bits - 1)
            {
                const int i = word * wordLength + std::countr_zero (bits);
                sines[i] = std::sin (angles[i]);
            }
    }
}

KORVEX_TARGET_AVX2 void forEachAvx2 (const float* input, float* output, int numSamples)
{
    forEach<Avx2Lanes> (input, output, numSamples);
}
} // namespace

void sineOfEach (const float* input, float* output, int numSamples)
{
    if (platform::hasAvx2())
        forEachAvx2 (input, output, numSamples);
    else
        forEach<Sse2Lanes> (input, output, numSamples);
}
} // namespace Halden::SineBlocks
