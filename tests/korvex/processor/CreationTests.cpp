#include "lumen/storage/DbStorage.h"
#include "support/InstanceCreation.h"
#include "support/ScratchHome.h"

namespace
{
// How much longer than in the normal case an instance may take to make, and to end. The shortest wait that the making
// must not take, for a database whose lock bytes another process holds, is a second, and the others are ten and twenty;
// the end waited half a second. An end while the database is locked still tries to write what it holds a few times,
// for some 50 ms. The sanitizers make all of it slower and more uneven, and there the database is watched by its calls
// alone.
#ifdef KORVEX_SANITIZED
constexpr support::CreationTimes allowanceMs { 3000, 3000 };
#else
constexpr support::CreationTimes allowanceMs { 150, 250 };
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

    const auto quickest = support::timeQuickestOfRounds (
        home, "processor",
        [&]
        {
            numCallsOnMessageThread = 0;
            std::unique_ptr<KorvexProfilerAudioProcessor> processor;
            support::CreationTimes times;
            times.madeMs = support::timeMs ([&] { processor = std::make_unique<KorvexProfilerAudioProcessor>(); });
            times.goneMs = support::timeMs ([&] { processor.reset(); });
            EXPECT_EQ (numCallsOnMessageThread, 0)
                << "the database was used on the thread that made or ended an instance";
            return times;
        });

    support::expectNoCaseWaits (quickest, allowanceMs);
    DbStorage::setCallObserver (nullptr);
}
