#include "plugin/PluginUnderTest.h"
#include "support/InstanceCreation.h"
#include "support/ScratchHome.h"

namespace
{
// How much longer than in the normal case loading and making an instance through a host, and unloading it, may take.
// The shortest wait that the making must not take, for a database whose lock bytes another process holds, is a second
// for each instance that the host makes, and the others are ten and twenty; the unloading waited half a second. An
// instance that goes while the database is locked still tries to write what it holds a few times, for some 50 ms. The
// sanitizers make all of it slower and more uneven.
#ifdef KORVEX_SANITIZED
constexpr support::CreationTimes allowanceMs { 3000, 3000 };
#else
constexpr support::CreationTimes allowanceMs { 150, 250 };
#endif
} // namespace

// JUCE's host makes one instance to scan the VST3, and unloads it, before it makes the one that it plays: each load
// here holds both.
TEST (Creation, NeitherFormatWaitsForTheDatabaseOrTheService)
{
    const support::ScratchHome scratch;
    support::SignedInHome home;

    for (const auto format : builtFormats)
    {
        const auto* name = format == PluginFormat::vst3 ? "VST3 through JUCE's host, scanned and made" : "VST2";
        SCOPED_TRACE (name);

        const auto quickest =
            support::timeQuickestOfRounds (home, name,
                                           [format]
                                           {
                                               std::unique_ptr<PluginUnderTest> plugin;
                                               support::CreationTimes times;
                                               times.madeMs =
                                                   support::timeMs ([&] { plugin = PluginUnderTest::load (format); });
                                               times.goneMs = support::timeMs ([&] { plugin.reset(); });
                                               return times;
                                           });

        support::expectNoCaseWaits (quickest, allowanceMs);
    }
}
