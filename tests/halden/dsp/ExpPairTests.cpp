#include "halden/dsp/ExpPair.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace
{
/** Both lanes' results. */
std::array<double, 2> expOfPair (double first, double second)
{
    alignas (16) double lanes[2];
    _mm_store_pd (lanes, Halden::ExpPair::of (_mm_set_pd (second, first)));
    return { lanes[0], lanes[1] };
}
} // namespace

// Within 2e-13 of the exact exponential, worked out in extended precision, from 0 down to -150, in either lane; so,
// rounded to float, the nearest float but for at most one in ten thousand, and never further than the next one. Below
// the range it gives the range's end, and a not-a-number gives a number.
TEST (ExpPair, IsWithinItsBoundAndRoundsAsTheExactValue)
{
    std::mt19937 random (7);
    std::vector<double> inputs { 0.0, -1e-8, -0.5, -1.0, -150.0, -std::numbers::ln2, -std::numbers::ln2 / 512 };

    for (const auto& [low, count] : { std::pair { -150.0, 200000 }, { -1.0, 100000 }, { -0.01, 20000 } })
    {
        std::uniform_real_distribution<double> uniform (low, 0.0);

        for (int i = 0; i < count; ++i)
            inputs.push_back ((double) (float) uniform (random));
    }

    double worst = 0;
    size_t numOthers = 0;

    for (size_t i = 0; i + 1 < inputs.size(); i += 2)
    {
        const auto results = expOfPair (inputs[i], inputs[i + 1]);

        for (size_t lane = 0; lane < 2; ++lane)
        {
            const double x = inputs[i + lane], result = results[lane];
            const long double exact = std::exp ((long double) x);
            worst = std::max (worst, (double) (std::abs ((long double) result - exact) / exact));
            ASSERT_EQ (std::bit_cast<std::uint64_t> (result), std::bit_cast<std::uint64_t> (expOfPair (x, 0.0)[0]))
                << "lane " << lane << " of " << x;

            const auto rounded = (float) result, nearest = (float) exact;
            ASSERT_LE (std::abs (std::bit_cast<std::int32_t> (rounded) - std::bit_cast<std::int32_t> (nearest)), 1)
                << x;
            numOthers += rounded != nearest;
        }
    }

    EXPECT_LT (worst, 2e-13);
    EXPECT_LE (numOthers, inputs.size() / 10000);

    const auto atEnd = expOfPair (-150.0, 0.0);
    const auto beyond = expOfPair (-1e300, -std::numeric_limits<double>::infinity());
    EXPECT_EQ (beyond[0], atEnd[0]);
    EXPECT_EQ (beyond[1], atEnd[0]);
    EXPECT_EQ (atEnd[1], 1.0);
    EXPECT_TRUE (std::isfinite (expOfPair (std::numeric_limits<double>::quiet_NaN(), 0.0)[0]));
}
