#include "halden/dsp/SineBlocks.h"

#include "halden/dsp/DoubleLanes.h"
#include "platform/Cpu.h"

#include <algorithm>
#include <numbers>

namespace Halden::SineBlocks
{
namespace
{
using DoubleLanes::Avx2Lanes;
using DoubleLanes::evaluate;
using DoubleLanes::Sse2Lanes;

// pi in two parts, the first with its last 20 bits zero: for an angle up to largestAngle, k pi's first part and the
// angle less it are exact.
constexpr double piHigh = 3.14159265346825122833e+00, piLow = 1.21542010130123844986e-10;
constexpr double oneOverPi = 3.18309886183790671538e-01;

// sin r = r + r z S(z), z = r^2, for |r| up to pi / 2: S fitted for the least greatest relative error, below 8e-14 of
// the sine, about a millionth of a float's unit in the last place.
constexpr double sineSeries[] { -1.66666666664863489e-01, 8.33333332012818617e-03,  -1.98412665623067186e-04,
                                2.75569401672130153e-06,  -2.50297378500408426e-08, 1.54034269209479004e-10 };

/** sin x = (-1)^k sin r, with x = k pi + r for the whole number k nearest x / pi, so that r lies within pi / 2 either
    way; the sine of |x|, with x's sign, so that zero keeps its own. Every product is rounded apart from its sum, in
    every form: the bits are the same in each. */
template <typename Lanes>
KORVEX_INLINE typename Lanes::Real sineOf (typename Lanes::Real x)
{
    using L = Lanes;

    // Adding 1.5 2^52 rounds to a whole number, k, whose last bit is the shifted value's.
    const auto magnitude = L::abs (x);
    const auto shifter = L::set (6755399441055744.0);
    const auto shifted = L::add (L::mul (magnitude, L::set (oneOverPi)), shifter);
    const auto k = L::sub (shifted, shifter);
    const auto r = L::sub (L::sub (magnitude, L::mul (k, L::set (piHigh))), L::mul (k, L::set (piLow)));
    const auto z = L::mul (r, r);
    const auto sineOfR = L::add (L::mul (L::mul (r, z), evaluate<L> (sineSeries, z)), r);
    const auto sign = L::xorBits (L::template shiftLeft<63> (L::bitsOf (shifted)),
                                  L::andBits (L::bitsOf (x), L::bitsOf (L::set (-0.0))));
    return L::realOf (L::xorBits (L::bitsOf (sineOfR), sign));
}

// The registers of angles that each step takes, whose long chains of sums overlap.
constexpr int groupRegisters = 4;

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

        for (int i = 0; i < groups * group; i += group)
        {
            typename Lanes::Real sines[groupRegisters];

            for (int r = 0; r < groupRegisters; ++r)
                sines[r] = sineOf<Lanes> (Lanes::load (values + i + r * width));

            for (int r = 0; r < groupRegisters; ++r)
                Lanes::store (sines[r], values + i + r * width);
        }

        for (int i = 0; i < n; ++i)
            output[start + i] = values[i] * depth + offset;
    }
}

KORVEX_TARGET_AVX2 void waveOfRunAvx2 (double first, double step, int count, float depth, float offset, float* output)
{
    waveOfRun<Avx2Lanes> (first, step, count, depth, offset, output);
}
} // namespace

float sineOf (float angle)
{
    return _mm_cvtss_f32 (Sse2Lanes::toFloats (sineOf<Sse2Lanes> (Sse2Lanes::set (angle))));
}

void sineWaveOfRun (double first, double step, int count, float depth, float offset, float* output)
{
    if (platform::hasAvx2())
        waveOfRunAvx2 (first, step, count, depth, offset, output);
    else
        waveOfRun<Sse2Lanes> (first, step, count, depth, offset, output);
}
} // namespace Halden::SineBlocks
