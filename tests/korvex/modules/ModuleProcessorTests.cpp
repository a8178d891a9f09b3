/*
 * Checks that a module with 70 parameters hears of every change, including those beyond what 64
 * flags can tell apart.
 */
#include "korvex/modules/ModuleProcessor.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
/** Notes which parameters it was asked to apply. */
struct ManyParameters : Halden::ModuleProcessor<double>
{
    static constexpr int numParameters = 70;

    ManyParameters() : ModuleProcessor ("Many", numParameters, 1, 1, 48000.0f) { notifyAllValues(); }

    std::set<int> play()
    {
        applied.clear();
        double sample = 0;
        processMono (&sample, &sample, 1);
        return applied;
    }

    void renderMono (const double*, double*, int) override { applyPendingParameters(); }
    void applyParameter (int index) override { applied.insert (index); }

    std::set<int> applied;
};

TEST (ModuleProcessor, AppliesAChangeOfEveryParameterPastTheSixtyFourth)
{
    ManyParameters module;
    // Index 0 is never passed to applyParameter, hence 69 instead of 70.
    EXPECT_EQ (module.play().size(), ManyParameters::numParameters - 1u);
    EXPECT_TRUE (module.play().empty());

    for (const int index : { 1, 62, 69 })
        module.setParameterValue (index, 0.25f);

    // Changing 69 alone brings back 63 to 69, since indices from 63 up are applied together; 1 and
    // 62 come back by themselves.
    EXPECT_EQ (module.play(), (std::set { 1, 62, 63, 64, 65, 66, 67, 68, 69 }));
}
} // namespace
