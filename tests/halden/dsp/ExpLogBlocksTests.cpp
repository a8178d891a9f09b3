#include "halden/dsp/ExpLogBlocks.h"
#include "platform/Cpu.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace
{
using Function = void (*) (const float*, float*, int);

/** How many floats lie between the two: 0 for the same, 1 for neighbours. */
std::int64_t floatsApart (float a, float b)
{
    const auto ordered = [] (float x)
    {
        const auto bits = (std::int64_t) std::bit_cast<std::int32_t> (x);
        return bits < 0 ? std::numeric_limits<std::int32_t>::min() - bits : bits;
    };

    return std::abs (ordered (a) - ordered (b));
}

/** Floats spread over a range, evenly on a log scale or a linear one, with the range's own ends. */
std::vector<float> spread (double low, double high, bool isLogarithmic, size_t count, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<double> uniform (isLogarithmic ? std::log (low) : low,
                                                    isLogarithmic ? std::log (high) : high);
    std::vector<float> values { (float) low, (float) high };

    while (values.size() < count)
        values.push_back ((float) (isLogarithmic ? std::exp (uniform (random)) : uniform (random)));

    return values;
}
} // namespace

// Each result is the nearest float to the exact value, as the double-precision library function rounded to float gives
// it, but for at most one in ten thousand, and never more than one float away; the same in both kernels, in blocks of
// any length, in place or not. Infinity, not-a-number and the ends of the ranges come out as the functions say.
TEST (ExpLogBlocks, RoundTheExactValueOnceInBothKernels)
{
    struct Case
    {
        const char* name;
        Function function;
        double (*exact) (double);
        std::vector<float> inputs;
    };

    const Case cases[] {
        { "log", Halden::ExpLogBlocks::logOfEach, [] (double x) { return std::log (x); },
          spread (1.2e-38, 3.4e38, true, 200000, 1) },
        { "log near 1", Halden::ExpLogBlocks::logOfEach, [] (double x) { return std::log (x); },
          spread (0.5, 2.0, false, 100000, 2) },
        { "exp", Halden::ExpLogBlocks::expOfEach, [] (double x) { return std::exp (x); },
          spread (-110.0, 95.0, false, 200000, 3) },
        { "exp near 0", Halden::ExpLogBlocks::expOfEach, [] (double x) { return std::exp (x); },
          spread (-1.0, 1.0, false, 100000, 4) },
    };

    for (const auto& [name, function, exact, inputs] : cases)
    {
        const int n = (int) inputs.size();
        std::vector<float> fastest (inputs.size()), portable (inputs.size());
        function (inputs.data(), fastest.data(), n);
        platform::setPortableKernelsOnly (true);
        function (inputs.data(), portable.data(), n);
        platform::setPortableKernelsOnly (false);

        size_t numOthers = 0;

        for (size_t i = 0; i < inputs.size(); ++i)
        {
            const float expected = (float) exact ((double) inputs[i]);
            ASSERT_LE (floatsApart (fastest[i], expected), 1) << name << " of " << inputs[i];
            ASSERT_EQ (std::bit_cast<std::uint32_t> (fastest[i]), std::bit_cast<std::uint32_t> (portable[i]))
                << name << " of " << inputs[i];
            numOthers += fastest[i] != expected;
        }

        EXPECT_LE (numOthers, inputs.size() / 10000) << name;

        // Blocks of every short length, and in place: each value as in the long block.
        for (int length = 0; length < 20; ++length)
        {
            for (const bool isPortable : { false, true })
            {
                platform::setPortableKernelsOnly (isPortable);
                std::vector<float> block (inputs.begin() + 100, inputs.begin() + 100 + length);
                function (block.data(), block.data(), length);

                for (int i = 0; i < length; ++i)
                    ASSERT_EQ (block[(size_t) i], fastest[100 + (size_t) i]) << name << ", length " << length;
            }
        }

        platform::setPortableKernelsOnly (false);
    }

    constexpr float infinity = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const std::pair<float, float> logs[] { { infinity, infinity }, { 1.0f, 0.0f } };
    const std::pair<float, float> exps[] {
        { infinity, infinity }, { -infinity, 0.0f }, { 89.0f, infinity }, { 1e30f, infinity },
        { -104.0f, 0.0f },      { -1e30f, 0.0f },    { 0.0f, 1.0f },
    };

    for (const bool isPortable : { false, true })
    {
        platform::setPortableKernelsOnly (isPortable);

        for (const auto& [function, pairs] :
             { std::pair { (Function) Halden::ExpLogBlocks::logOfEach,
                           std::span<const std::pair<float, float>> (logs) },
               { (Function) Halden::ExpLogBlocks::expOfEach, std::span<const std::pair<float, float>> (exps) } })
        {
            for (const auto& [input, expected] : pairs)
            {
                float output = 0;
                function (&input, &output, 1);
                EXPECT_EQ (output, expected) << input;
            }

            float output = 0;
            function (&nan, &output, 1);
            EXPECT_TRUE (std::isnan (output));
        }
    }

    platform::setPortableKernelsOnly (false);
}
