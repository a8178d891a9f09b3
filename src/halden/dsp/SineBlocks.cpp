#include "halden/dsp/SineBlocks.h"

#include "halden/dsp/DoubleLanes.h"
#include "platform/Cpu.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace Halden::SineBlocks
{
namespace
{
using DoubleLanes::Avx2Lanes;
using DoubleLanes::evaluateFused;
using DoubleLanes::Sse2Lanes;

// pi in two parts, the first with its last 20 bits zero, so that a float angle less once or twice it is exact.
constexpr double piHigh = 3.14159265346825122833e+00, piLow = 1.21542010130123844986e-10;
constexpr double oneOverPi = 3.18309886183790671538e-01, quarterPi = 0.78539816339744830962;

// Below this the float sine may be subnormal, whose rounding the test of the last bits below does not follow.
constexpr double lowestOwnAngle = 0x1p-100;

// sin r = r + r z S(z), z = r^2, for |r| up to pi / 2: S fitted for the least greatest relative error, below 8e-14 of
// the sine, about a millionth of a float's unit in the last place.
constexpr double sineSeries[] { -1.66666666664863489e-01, 8.33333332012818617e-03,  -1.98412665623067186e-04,
                                2.75569401672130153e-06,  -2.50297378500408426e-08, 1.54034269209479004e-10 };

// The library works in double precision and rounds once, so its float is this value's rounded, unless the two lie on
// either side of halfway between two floats. Below pi / 4, glibc's value runs off the sine by up to 4e-9 of it, by a
// smooth function of z: z E(z) here, fitted to where an exhaustive scan of every float angle up to 2 pi saw it round,
// follows it within 2.6e-12 of the sine, and is added in. Beyond pi / 4 glibc's value stays within 7.3e-11 of the sine.
// The library gives the values that lie nearer halfway than a band, as a share of a float's unit in the last place:
// about ten and three times those, below and beyond pi / 4, so that a library that differs fails the tests rather than
// the sound. The Windows library's value follows the sine closely, and its band need only hold this value's own error
// many times over, as the same scan bears out.
#if defined(_WIN32)
constexpr bool followsLibrarysError = false;
constexpr double nearBand = 1.0 / 4096, farBand = 1.0 / 4096;
#else
constexpr bool followsLibrarysError = true;
constexpr double nearBand = 1.0 / 2048, farBand = 1.0 / 256;
#endif
constexpr double librarysError[] { 1.17136888660079161e-07, -1.13339764591008074e-06, 3.03196584314710327e-06,
                                   -2.17956293446329367e-06, -4.59755713594785345e-07 };

/** Whether the angles may lie anywhere, or are known to lie within our own range. */
enum class Angles
{
    any,
    ownOnly
};

/** sin x, and in needsLibrary the lanes whose float the library must give. x = k pi + r, with k the whole number
    nearest x / pi and r at most pi / 2 either way, and sin x = (-1)^k sin r. */
template <typename Lanes, Angles range = Angles::any>
KORVEX_INLINE typename Lanes::Real sineOf (typename Lanes::Real x, typename Lanes::Real& needsLibrary)
{
    using L = Lanes;

    // Adding 1.5 2^52 rounds to a whole number, k, which is 0, 1 or 2 for the angles of our own: its last bit gives the
    // sign. The wider form fuses its products and sums: both give the library's floats all the same.
    const auto shifter = L::set (6755399441055744.0);
    const auto shifted = L::mulAdd (x, L::set (oneOverPi), shifter);
    const auto k = L::sub (shifted, shifter);
    const auto r = L::mulAdd (k, L::set (-piLow), L::mulAdd (k, L::set (-piHigh), x));
    const auto z = L::mul (r, r);
    auto sineOfR = L::mulAdd (L::mul (r, z), evaluateFused<L> (sineSeries, z), r);
    const auto isNear = L::isLess (L::abs (r), L::set (quarterPi));

    if constexpr (followsLibrarysError)
    {
        const auto error = L::andBits (L::bitsOf (L::mul (z, evaluateFused<L> (librarysError, z))), L::bitsOf (isNear));
        sineOfR = L::mulAdd (sineOfR, L::realOf (error), sineOfR);
    }

    const auto result = L::realOf (L::xorBits (L::bitsOf (sineOfR), L::template shiftLeft<63> (L::bitsOf (shifted))));

    // The 29 bits that rounding to float drops, as 1 + bits 2^-52: halfway is 1 + 2^-24, and a float's unit 2^-23.
    const auto dropped =
        L::realOf (L::orBits (L::andBits (L::bitsOf (result), L::setBits (0x1fffffffLL)), L::bitsOf (L::set (1.0))));
    const auto fromHalfway = L::abs (L::sub (dropped, L::set (1.0 + 0x1p-24)));
    const auto band = L::select (isNear, L::set (nearBand * 0x1p-23), L::set (farBand * 0x1p-23));

    needsLibrary = L::isLess (fromHalfway, band);

    // Not-a-number is not within our range either, and neither is zero, whose sign the sum above can lose.
    if constexpr (range == Angles::any)
        needsLibrary = L::either (needsLibrary, L::either (L::isLess (x, L::set (lowestOwnAngle)),
                                                           L::isNotAtMost (x, L::set (highestOwnAngle))));

    return result;
}

// The registers of angles that each step takes, whose long chains of sums overlap.
constexpr int groupRegisters = 4;

/** The sines of a group of groupRegisters registers of angles, into as many outputs. The library's few calls take
    the angles from the registers, since the output may be the input. */
template <typename Lanes, Angles range = Angles::any>
KORVEX_INLINE void sineOfGroup (const float* angles, float* output)
{
    constexpr int width = Lanes::width;
    typename Lanes::Real x[groupRegisters], sines[groupRegisters];
    unsigned needs = 0;

    for (int r = 0; r < groupRegisters; ++r)
        x[r] = Lanes::load (angles + r * width);

    for (int r = 0; r < groupRegisters; ++r)
    {
        auto needsOfRegister = Lanes::set (0.0);
        sines[r] = sineOf<Lanes, range> (x[r], needsOfRegister);
        needs |= (unsigned) Lanes::maskBits (needsOfRegister) << (r * width);
    }

    for (int r = 0; r < groupRegisters; ++r)
        Lanes::store (sines[r], output + r * width);

    if (needs == 0) [[likely]]
        return;

    float kept[groupRegisters * width];

    for (int r = 0; r < groupRegisters; ++r)
        Lanes::store (x[r], kept + r * width);

    for (; needs != 0; needs &= needs - 1)
    {
        const int i = std::countr_zero (needs);
        output[i] = std::sin (kept[i]);
    }
}

template <typename Lanes>
KORVEX_INLINE void forEach (const float* input, float* output, int numSamples)
{
    constexpr int step = groupRegisters * Lanes::width;
    int i = 0;

    for (; i + step <= numSamples; i += step)
        sineOfGroup<Lanes> (input + i, output + i);

    // A last group that the block ends within, padded with angles of our own.
    if (const int rest = numSamples - i; rest > 0)
    {
        float angles[step];
        std::fill (std::copy_n (input + i, rest, angles), angles + step, 1.0f);
        sineOfGroup<Lanes> (angles, angles);
        std::copy_n (angles, rest, output + i);
    }
}

template <typename Lanes>
KORVEX_INLINE void waveOfRun (double first, double step, int count, float depth, float offset, float* output)
{
    constexpr int width = Lanes::width, group = groupRegisters * width, pieceLength = 64;
    constexpr float turnAngle = 2 * std::numbers::pi_v<float>;

    // Each sum is exact, as the turns are: the same as first + i step.
    auto turns = Lanes::add (Lanes::set (first), Lanes::mul (Lanes::laneNumbers(), Lanes::set (step)));
    const auto along = Lanes::set (width * step);

    // A piece at a time, in short loops of their own around the sines' long one: the angles, with the turns and the
    // products each rounded to float; their sines, in place; the wave.
    for (int start = 0; start < count; start += pieceLength)
    {
        static_assert (pieceLength % group == 0);
        const int n = std::min (pieceLength, count - start), groups = (n + group - 1) / group;
        float values[pieceLength];

        // The last group's lanes beyond the run take the turns that follow, and their sines go unused.
        for (int i = 0; i < groups * group; i += width)
        {
            Lanes::storeFloats (Lanes::mulFloats (Lanes::toFloats (turns), Lanes::setFloats (turnAngle)), values + i);
            turns = Lanes::add (turns, along);
        }

        // The angles of a piece lie between its first's and its last's, as the turns run one way and rounding keeps
        // their order: where both lie within our range, every one does.
        const auto isOwn = [] (float angle) { return angle >= lowestOwnAngle && angle <= highestOwnAngle; };

        if (isOwn (values[0]) && isOwn (values[n - 1]))
            for (int i = 0; i < n; i += group)
                sineOfGroup<Lanes, Angles::ownOnly> (values + i, values + i);
        else
            for (int i = 0; i < n; i += group)
                sineOfGroup<Lanes> (values + i, values + i);

        for (int i = 0; i < n; ++i)
            output[start + i] = values[i] * depth + offset;
    }
}

KORVEX_TARGET_AVX2 void forEachAvx2 (const float* input, float* output, int numSamples)
{
    forEach<Avx2Lanes> (input, output, numSamples);
}

KORVEX_TARGET_AVX2 void waveOfRunAvx2 (double first, double step, int count, float depth, float offset, float* output)
{
    waveOfRun<Avx2Lanes> (first, step, count, depth, offset, output);
}
} // namespace

void sineOfEach (const float* input, float* output, int numSamples)
{
    if (platform::hasAvx2())
        forEachAvx2 (input, output, numSamples);
    else
        forEach<Sse2Lanes> (input, output, numSamples);
}

void sineWaveOfRun (double first, double step, int count, float depth, float offset, float* output)
{
    if (platform::hasAvx2())
        waveOfRunAvx2 (first, step, count, depth, offset, output);
    else
        waveOfRun<Sse2Lanes> (first, step, count, depth, offset, output);
}
} // namespace Halden::SineBlocks
