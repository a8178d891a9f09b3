#include "fuzz/targets/Target.h"

#include <gtest/gtest.h>

namespace
{
using Replay = testing::TestWithParam<fuzz::TargetEntry>;

TEST_P (Replay, TakesItsSeedsAndSurvivesWhatOnceBrokeIt)
{
    const auto target = GetParam().create();

    // A seed that the product refuses would leave the fuzzer at the front door.
    for (const auto& seed : target->makeSeeds())
    {
        EXPECT_TRUE (target->run (seed)) << seed.substr (0, 200);
        EXPECT_NO_THROW (target->run (seed.substr (0, seed.size() / 2)));
    }

    EXPECT_NO_THROW (target->run (""));

    for (const auto& file : GetParam().getKeptFiles())
        EXPECT_NO_THROW (target->run (fuzz::readInput (file))) << file;
}

INSTANTIATE_TEST_SUITE_P (Fuzz, Replay, testing::ValuesIn (fuzz::getTargets().begin(), fuzz::getTargets().end()),
                          [] (const auto& test) { return test.param.name; });
} // namespace
