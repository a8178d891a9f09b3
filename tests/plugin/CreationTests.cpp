#include "plugin/PluginUnderTest.h"
#include "support/InstanceCreation.h"
#include "support/ScratchHome.h"

#include <iostream>

namespace
{
// How much longer than in the normal case loading and making an instance through a host may take. The shortest wait
// that it must not take, for a database whose lock bytes another process holds, is a second for each instance that the
// host makes, and the others are ten and twenty.
constexpr double longestDelayMs = 600;

// JUCE's host makes one instance to scan the plug-in, and unloads it, before it makes the one that it plays.
int countInstancesMade (PluginFormat format)
{
    return format == PluginFormat::vst3 ? 2 : 1;
}
} // namespace

TEST (Creation, NeitherFormatWaitsForTheDatabaseOrTheService)
{
    const support::ScratchHome scratch;
    support::SignedInHome home;

    for (const auto format : { PluginFormat::vst2, PluginFormat::vst3 })
    {
        const auto* name = format == PluginFormat::vst3 ? "VST3 through JUCE's host, scanned and made" : "VST2";
        SCOPED_TRACE (name);

        // Both loads of the normal case: the first loads the library.
        double normalMs = 0;

        for (const auto& creationCase :
             { support::creationCases[0], support::creationCases[0], support::creationCases[1],
               support::creationCases[2], support::creationCases[3] })
        {
            SCOPED_TRACE (creationCase.situation);
            const support::SignedInHome::Situation situation (home, creationCase);
            ASSERT_TRUE (situation.isReady());

            std::unique_ptr<PluginUnderTest> plugin;
            const auto elapsedMs = support::timeMs ([&] { plugin = PluginUnderTest::load (format); });
            const auto unloadMs = support::timeMs ([&] { plugin.reset(); });
            std::cout << name << ", " << creationCase.situation << ": " << elapsedMs << " ms, unloaded in " << unloadMs
                      << " ms" << std::endl;

            if (creationCase.heldByAnotherProcess || creationCase.serviceStalls)
                EXPECT_LT (elapsedMs, normalMs + countInstancesMade (format) * longestDelayMs);
            else
                normalMs = elapsedMs;
        }
    }
}
