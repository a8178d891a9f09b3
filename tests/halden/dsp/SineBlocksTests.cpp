#include "halden/dsp/InPieces.h"
#include "halden/dsp/SineBlocks.h"
#include "platform/Cpu.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace
{
/** Checks every stride-th float from the first on, and the last, a million at a time. */
void expectTheLibrarysBits (float first, float last, std::uint32_t stride)
{
    std::vector<float> angles, sines;

    for (auto bits = (std::uint64_t) std::bit_cast<std::uint32_t> (first); angles.empty() || angles.back() < last;)
    {
        angles.clear();

        for (; angles.size() < 1'000'000 && bits < std::bit_cast<std::uint32_t> (last); bits += stride)
            angles.push_back (std::bit_cast<float> ((std::uint32_t) bits));

        if (angles.size() < 1'000'000)
            angles.push_back (last);

        sines.resize (angles.size());
        Halden::SineBlocks::sineOfEach (angles.data(), sines.data(), (int) angles.size());

        for (size_t i = 0; i < angles.size(); ++i)
            ASSERT_EQ (std::bit_cast<std::uint32_t> (sines[i]), std::bit_cast<std::uint32_t> (std::sin (angles[i])))
                << "the sine of " << std::hexfloat << angles[i];
    }
}
} // namespace

// The sines of a dense sample of the angles that the oscillators pass, every eleventh float from 2^-12 up to 2 pi and
// a sparse one below, are the library's to the bit, in both kernels: where the library's own error rounds the other
// way from the sine's exact value, so does this one. A library that rounds otherwise fails here.
TEST (SineBlocks, GivesTheLibrarysBitsOverTheOscillatorsAngles)
{
    for (const bool isPortable : { false, true })
    {
        SCOPED_TRACE (isPortable ? "portable kernel" : "fastest kernel");
        platform::setPortableKernelsOnly (isPortable);
        expectTheLibrarysBits (0.0f, 0x1p-12f, 4099);
        expectTheLibrarysBits (0x1p-12f, Halden::SineBlocks::highestOwnAngle, 11);
    }

    platform::setPortableKernelsOnly (false);
}

// Angles beyond the range of its own, not-a-number and infinity among them, go to the library as well, in blocks of
// any length and in place; each lane's angle is the one it was given, wherever in a register it falls.
TEST (SineBlocks, LeavesOtherAnglesToTheLibraryInBlocksOfAnyLength)
{
    constexpr float infinity = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> angles { 0.5f,  -0.0f,     0.0f,  1e-45f, 1e-30f,   -1.0f,     6.2831855f, 6.283186f,
                                      7.0f,  100.0f,    1e30f, nan,    infinity, -infinity, 3.1415927f, 1.5707964f,
                                      0.25f, 4.712389f, 2.0f,  -3.0f,  0.1f,     5.5f,      1e-20f,     3.0f };
    const std::vector<int> pieces { 1, 3, 0, 7, 2, 5, 1, 4, 300 };

    for (const bool isPortable : { false, true })
    {
        platform::setPortableKernelsOnly (isPortable);

        for (size_t shift = 0; shift < 5; ++shift)
        {
            std::vector<float> shifted (angles.begin() + (std::ptrdiff_t) shift, angles.end());
            shifted.insert (shifted.end(), angles.begin(), angles.begin() + (std::ptrdiff_t) shift);
            auto sines = shifted;
            forEachPiece (sines.size(), pieces,
                          [&] (size_t start, int count)
                          { Halden::SineBlocks::sineOfEach (&sines[start], &sines[start], count); });

            for (size_t i = 0; i < shifted.size(); ++i)
            {
                const float expected = std::sin (shifted[i]);

                if (std::isnan (expected))
                    EXPECT_TRUE (std::isnan (sines[i])) << shifted[i];
                else
                    EXPECT_EQ (std::bit_cast<std::uint32_t> (sines[i]), std::bit_cast<std::uint32_t> (expected))
                        << std::hexfloat << shifted[i];
            }
        }
    }

    platform::setPortableKernelsOnly (false);
}

// The oscillators' wave over runs of exact turns is the plain sums' to the bit, in both kernels: runs of any length,
// lanes that the library gives anywhere in them, turns that round to 1 and beyond, runs that start within our angles
// and end far beyond them, and a depth below 0.
TEST (SineBlocks, MakesTheOscillatorsWaveOfARunAsThePlainSumsDo)
{
    struct Run
    {
        double first, step;
        int count;
        float depth, offset;
    };

    // Turns on a grid of 2^-40 below 2 are exact, and so are their sums; one far beyond, whose angle only the library
    // can take, ends a run within a pair of registers.
    constexpr double unit = 0x1p-40;
    const Run runs[] {
        { 0, 0, 1, 0.5f, 0.5f },
        { 0, 52613349 * unit, 1000, 0.3f, 0.3f },
        { 0.25, 3 * unit, 17, -0.7f, 0.1f },
        { 0.999999, 1234567 * unit, 9, 1, 0 },
        { 1 - 4 * unit, unit, 8, 0.5f, 0.5f },
        { 0.5, 0x1p-3, 15, 0.25f, -2 },
        { 0.75, -0.125, 3, 1, 0 },
        { 0.25, 1e30, 2, 1, 0 },
        { 0.5, 0x1p-7, 70, 0.5f, 0.5f },
        { 0x1p-20, 7 * unit, 63, 0.5f, 0.5f },
        { 0.1 - 0.1 * 0x1p-12, 52613349 * unit, 300, 0.5f, 0.5f },
        { 1e30, 0, 9, 1, 0 },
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
                const float expected = std::sin (angle) * run.depth + run.offset;
                ASSERT_EQ (std::bit_cast<std::uint32_t> (wave[(size_t) i]), std::bit_cast<std::uint32_t> (expected))
                    << std::hexfloat << "the turn " << first + i * run.step;
            }

            EXPECT_EQ (wave.back(), 123.0f);
        }
    }

    platform::setPortableKernelsOnly (false);
}
