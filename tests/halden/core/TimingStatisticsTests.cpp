#include "halden/core/timing/TimingStatistics.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <barrier>

using Halden::TimingStatistics;

TEST (TimingStatistics, KeepsEachThreadsSamplesApart)
{
    for (const auto sample : { 1.0, 2.0, 3.0 })
        TimingStatistics::addSample ("apart", sample);

    std::thread ([] { TimingStatistics::addSample ("apart", 100.0); }).join();

    const auto& entry = TimingStatistics::getEntry ("apart");
    EXPECT_EQ (entry.count, 3u);
    EXPECT_EQ (entry.mean, 2.0);
    EXPECT_EQ (entry.min, 1.0);
    EXPECT_EQ (entry.max, 3.0);
}

TEST (TimingStatistics, AHeldProbeDoesNotAllocateEvenOnFirstUse)
{
    auto& probe = TimingLog::getProbe ("held");
    EXPECT_EQ (support::countHeapOperations ([&] { const TimingLog::ScopedProbe timed (probe); }), 0);
    EXPECT_EQ (probe.getEntry().count, 1u);
    EXPECT_GE (probe.getEntry().mean, 0.0);
}

TEST (TimingStatistics, KeepsTheSamplesOfEveryThreadApartPastSixtyFour)
{
    constexpr int numThreads = 100;
    auto& probe = TimingLog::getProbe ("crowded");
    std::barrier allAdded (numThreads);
    std::atomic<int> numWithTheirOwnSamples = 0;
    std::vector<std::thread> threads;

    for (int thread = 0; thread < numThreads; ++thread)
        threads.emplace_back (
            [&, thread]
            {
                for (const auto sample : { 1.0, 2.0, 3.0 })
                    probe.addSample (sample + thread);

                allAdded.arrive_and_wait();
                const auto& entry = probe.getEntry();
                numWithTheirOwnSamples += entry.count == 3 && entry.mean == 2.0 + thread && entry.min == 1.0 + thread;
            });

    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (numWithTheirOwnSamples, numThreads);
}
