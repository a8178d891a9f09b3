#include "halden/dsp/SineBlocks.h"
#include "platform/Cpu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace
{
using Halden::SineBlocks::sineOf;

/** Checks every stride-th float from first up to last, and last: each sine lies within half a float's unit in the last
    place of the sine in double precision, and a thousandth of one more, which only a sine that lies that near halfway
    between two floats may need; and sin -x is -sin x, to the bit. */
void expectRoundedOnce (float first, float last, std::uint32_t stride)
{
    for (auto bits = (std::uint64_t) std::bit_cast<std::uint32_t> (first);; bits += stride)
    {
        const float angle =
            bits < std::bit_cast<std::uint32_t> (last) ? std::bit_cast<float> ((std::uint32_t) bits) : last;
        const double exact = std::sin ((double) angle);
        const float sine = sineOf (angle);
        const double unit = std::max (std::ldexp (1.0, std::ilogb ((float) exact) - 23), 0x1p-149);

        ASSERT_LE (std::abs (sine - exact), (0.5 + 1e-3) * unit) << "the sine of " << std::hexfloat << angle;
        ASSERT_EQ (std::bit_cast<std::uint32_t> (sineOf (-angle)), std::bit_cast<std::uint32_t> (-sine))
            << "the sine of " << std::hexfloat << -angle;

        if (angle == last)
            return;
    }
}
} // namespace

// The sine of a dense sample of the angles that the oscillators pass, every eleventh float from 2^-12 up to 2 pi, of a
// sparse one below and of one above up to the largest angle, is the sine in double precision rounded once.
TEST (SineBlocks, RoundsTheSineInDoublePrecisionOnce)
{
    expectRoundedOnce (std::numeric_limits<float>::denorm_min(), 0x1p-12f, 4099);
    expectRoundedOnce (0x1p-12f, 2 * std::numbers::pi_v<float>, 11);
    expectRoundedOnce (2 * std::numbers::pi_v<float>, Halden::SineBlocks::largestAngle, 4099);
}

// Zero keeps its sign; a NaN and either infinity give a NaN.
TEST (SineBlocks, GivesZeroWithItsSignAndNanForNoAngle)
{
    EXPECT_EQ (std::bit_cast<std::uint32_t> (sineOf (0.0f)), 0u);
    EXPECT_EQ (std::bit_cast<std::uint32_t> (sineOf (-0.0f)), 0x80000000u);

    for (const float angle : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity() })
        EXPECT_TRUE (std::isnan (sineOf (angle))) << angle;
}

// The oscillators' wave over runs of exact turns is the plain sums' to the bit, in both kernels: runs of any length,
// turns that round to 1 and beyond, a run over a whole turn in small steps, and a depth below 0.
TEST (SineBlocks, MakesTheOscillatorsWaveOfARunAsThePlainSumsDo)
{
    struct Run
    {
        double first, step;
        int count;
        float depth, offset;
    };

    // Turns on a grid of 2^-40 below 2 are exact, and so are their sums.
    constexpr double unit = 0x1p-40;
    const Run runs[] {
        { 0, 0, 1, 0.5f, 0.5f },
        { 0, 52613349 * unit, 1000, 0.3f, 0.3f },
        { 0.25, 3 * unit, 17, -0.7f, 0.1f },
        { 0.999999, 1234567 * unit, 9, 1, 0 },
        { 1 - 4 * unit, unit, 8, 0.5f, 0.5f },
        { 0.5, 0x1p-3, 15, 0.25f, -2 },
        { 0.75, -0.125, 3, 1, 0 },
        { 0, 0x1p-17, 1 << 17, 0.5f, 0.5f },
        { 0.5, 0x1p-7, 70, 0.5f, 0.5f },
        { 0x1p-20, 7 * unit, 63, 0.5f, 0.5f },
        { 0.1 - 0.1 * 0x1p-12, 52613349 * unit, 300, 0.5f, 0.5f },
        { 1.75, 0x1p-9, 200, 1, 0 },
    };

    for (const bool isPortable : { false, true })
    {
        SCOPED_TRACE (isPortable ? "portable kernel" : "fastest kernel");
        platform::setPortableKernelsOnly (isPortable);

        for (const auto& run : runs)
        {
            const double first = std::round (run.first / unit) * unit;
            std::vector<float> wave ((size_t) run.count + 1, 123.0f);
            Halden::SineBlocks::sineWaveOfRun (first, run.step, run.count, run.depth, run.offset, wave.data());

            for (int i = 0; i < run.count; ++i)
            {
                const float angle = 2 * std::numbers::pi_v<float> * (float) (first + i * run.step);
                const float expected = sineOf (angle) * run.depth + run.offset;
                ASSERT_EQ (std::bit_cast<std::uint32_t> (wave[(size_t) i]), std::bit_cast<std::uint32_t> (expected))
                    << std::hexfloat << "the turn " << first + i * run.step;
            }

            EXPECT_EQ (wave.back(), 123.0f);
        }
    }

    platform::setPortableKernelsOnly (false);
}
