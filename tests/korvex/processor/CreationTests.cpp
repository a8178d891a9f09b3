#include "lumen/storage/DbStorage.h"
#include "support/InstanceCreation.h"
#include "support/ScratchHome.h"

#include <iostream>

namespace
{
// How much longer than in the normal case an instance may take to make. The shortest wait that it must not take, for a
// database whose lock bytes another process holds, is a second, and the others are ten and twenty. The sanitizers make
// the making itself slower, and there the database is watched by its calls alone.
#ifdef KORVEX_SANITIZED
constexpr double longestDelayMs = 3000;
#else
constexpr double longestDelayMs = 600;
#endif

std::atomic<int> numCallsOnMessageThread { 0 };

void noteCaller()
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        ++numCallsOnMessageThread;
}
} // namespace

TEST (Creation, NeverWaitsForTheDatabaseOrTheService)
{
    const support::ScratchHome scratch;
    support::SignedInHome home;
    DbStorage::setCallObserver (noteCaller);
    double normalMs = 0;

    for (const auto& creationCase : support::creationCases)
    {
        SCOPED_TRACE (creationCase.situation);
        const support::SignedInHome::Situation situation (home, creationCase);
        ASSERT_TRUE (situation.isReady());

        numCallsOnMessageThread = 0;
        std::unique_ptr<KorvexProfilerAudioProcessor> processor;
        const auto elapsedMs = support::timeMs ([&] { processor = std::make_unique<KorvexProfilerAudioProcessor>(); });
        std::cout << creationCase.situation << ": " << elapsedMs << " ms" << std::endl;

        if (creationCase.heldByAnotherProcess || creationCase.serviceStalls)
            EXPECT_LT (elapsedMs, normalMs + longestDelayMs);
        else
            normalMs = elapsedMs;

        EXPECT_EQ (numCallsOnMessageThread, 0) << "the database was used on the thread that made the instance";
        processor.reset();
    }

    DbStorage::setCallObserver (nullptr);
}
