#include "lumen/storage/DbStorage.h"
#include "support/InstanceCreation.h"
#include "support/ScratchHome.h"

#include <iostream>

namespace
{
// An instance takes tens of milliseconds to make; the shortest wait that it must not take, for a database whose lock
// bytes another process holds, is a second, and the others are ten and twenty. The sanitizers make the making itself
// slower, and there the database is watched by its calls alone.
#ifdef KORVEX_SANITIZED
constexpr double longestCreationMs = 3000;
#else
constexpr double longestCreationMs = 500;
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

    for (const auto& creationCase : support::creationCases)
    {
        SCOPED_TRACE (creationCase.situation);
        const support::SignedInHome::Situation situation (home, creationCase);
        ASSERT_TRUE (situation.isReady());

        numCallsOnMessageThread = 0;
        std::unique_ptr<KorvexProfilerAudioProcessor> processor;
        const auto elapsedMs = support::timeMs ([&] { processor = std::make_unique<KorvexProfilerAudioProcessor>(); });
        std::cout << creationCase.situation << ": " << elapsedMs << " ms" << std::endl;

        EXPECT_LT (elapsedMs, longestCreationMs);
        EXPECT_EQ (numCallsOnMessageThread, 0) << "the database was used on the thread that made the instance";
        processor.reset();
    }

    DbStorage::setCallObserver (nullptr);
}
