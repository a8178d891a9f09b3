#include "halden/core/timing/TimingStatistics.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <bit>
#include <limits>
#include <string>
#include <vector>

using Halden::TimingStatistics;

namespace
{
/** Probes last as long as the process, so each run of a test takes names of its own and starts with none. */
std::string makeProbeName (const char* name)
{
    static std::atomic<int> runs = 0;
    return name + std::string (" ") + std::to_string (++runs);
}
} // namespace

TEST (TimingStatistics, KeepsEachThreadsSamplesApart)
{
    const auto name = makeProbeName ("apart");

    for (const auto sample : { 1.0, 2.0, 3.0 })
        TimingStatistics::addSample (name, sample);

    std::thread ([&] { TimingStatistics::addSample (name, 100.0); }).join();

    const auto& entry = TimingStatistics::getEntry (name);
    EXPECT_EQ (entry.count, 3u);
    EXPECT_EQ (entry.mean, 2.0);
    EXPECT_EQ (entry.min, 1.0);
    EXPECT_EQ (entry.max, 3.0);
}

TEST (TimingStatistics, AHeldProbeDoesNotAllocateEvenOnFirstUse)
{
    auto& probe = TimingLog::getProbe (makeProbeName ("held"));
    EXPECT_EQ (support::countHeapOperations ([&] { const TimingLog::ScopedProbe timed (probe); }), 0);
    EXPECT_EQ (probe.getEntry().count, 1u);
    EXPECT_GE (probe.getEntry().mean, 0.0);
}

// Each step gets the time since the reading before it, and what was skipped goes to none.
TEST (TimingStatistics, LapsTimeEachStepFromTheLastReadingWithoutAllocating)
{
    auto &slow = TimingLog::getProbe (makeProbeName ("slow lap")),
         &quick = TimingLog::getProbe (makeProbeName ("quick lap"));
    const auto pause = [] { std::this_thread::sleep_for (std::chrono::milliseconds (50)); };

    EXPECT_EQ (support::countHeapOperations (
                   [&]
                   {
                       TimingLog::Laps laps;
                       pause();
                       laps.lap (slow);
                       pause();
                       laps.skip();
                       laps.lap (quick);
                   }),
               0);

    EXPECT_EQ (slow.getEntry().count, 1u);
    EXPECT_EQ (quick.getEntry().count, 1u);
    EXPECT_GE (slow.getEntry().mean, 0.05);
    EXPECT_LT (quick.getEntry().mean, 0.05);
}

// The cycle counter shares out the clock's time: a pause counts to the step that took it, also past the most steps
// that the laps hold at once, and the steps add up to the time that passed.
TEST (TimingStatistics, CountedLapsGiveEachStepItsShareOfTheClocksTime)
{
    auto& slow = TimingLog::getProbe (makeProbeName ("slow counted lap"));
    auto& quick = TimingLog::getProbe (makeProbeName ("quick counted lap"));
    const auto pause = [] { std::this_thread::sleep_for (std::chrono::milliseconds (30)); };
    constexpr int numSteps = 2 * TimingLog::CountedLaps::maxSteps + 3;
    int numSlow = 0;
    double elapsed = 0;

    EXPECT_EQ (support::countHeapOperations (
                   [&]
                   {
                       const auto start = std::chrono::steady_clock::now();

                       {
                           TimingLog::CountedLaps laps;

                           for (int step = 0; step < numSteps; ++step)
                           {
                               const bool isSlow = step % 15 == 3;

                               if (isSlow)
                               {
                                   pause();
                                   ++numSlow;
                               }

                               laps.lap (isSlow ? slow : quick);
                           }
                       }

                       elapsed = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
                   }),
               0);

    EXPECT_EQ (slow.getEntry().count, (std::uint64_t) numSlow);
    EXPECT_EQ (quick.getEntry().count, (std::uint64_t) (numSteps - numSlow));
    EXPECT_GT (slow.getEntry().mean, 0.025);
    EXPECT_LT (quick.getEntry().mean, 0.002);

    const double sum = numSlow * slow.getEntry().mean + (numSteps - numSlow) * quick.getEntry().mean;
    EXPECT_LE (sum, elapsed);
    EXPECT_GT (sum, elapsed - 0.002);
}

TEST (TimingStatistics, KeepsTheSamplesOfEveryThreadApartPastSixtyFour)
{
    constexpr int numThreads = 100;
    auto& probe = TimingLog::getProbe (makeProbeName ("crowded"));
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

// Steps inside a step, timed on the same readings: each gets its own time, the step that holds them the whole of its
// own, also when there are more inside than the laps hold at once, and what was skipped goes to none. A step that did
// nothing counts, with no time, and leaves the time to the step after it.
TEST (TimingStatistics, CountedLapsTimeStepsWithinAStepOnTheSameReadings)
{
    auto& before = TimingLog::getProbe (makeProbeName ("before"));
    auto& holder = TimingLog::getProbe (makeProbeName ("holder"));
    auto& slowInside = TimingLog::getProbe (makeProbeName ("slow inside"));
    auto& quickInside = TimingLog::getProbe (makeProbeName ("quick inside"));
    auto& after = TimingLog::getProbe (makeProbeName ("after"));
    auto& empty = TimingLog::getProbe (makeProbeName ("empty"));
    const auto pause = [] (int milliseconds)
    { std::this_thread::sleep_for (std::chrono::milliseconds (milliseconds)); };
    constexpr auto numQuick = TimingLog::CountedLaps::maxSteps + 3;
    double elapsed = 0;

    EXPECT_EQ (support::countHeapOperations (
                   [&]
                   {
                       // Also as the only step, with no reading of the counter since the start.
                       {
                           TimingLog::CountedLaps alone;
                           pause (5);
                           alone.emptyLap (empty);
                       }

                       const auto start = std::chrono::steady_clock::now();

                       {
                           TimingLog::CountedLaps laps;
                           pause (20);
                           laps.lap (before);
                           pause (10);

                           {
                               TimingLog::CountedLaps::Within within (laps);
                               pause (30);
                               within.emptyLap (empty);
                               within.lap (slowInside);

                               for (std::size_t step = 0; step < numQuick; ++step)
                                   within.lap (quickInside);
                           }

                           laps.lap (holder);
                           pause (40);
                           laps.skip();
                           pause (10);
                           laps.emptyLap (empty);
                           laps.lap (after);
                       }

                       elapsed = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
                   }),
               0);

    for (auto* probe : { &before, &holder, &slowInside, &after })
        EXPECT_EQ (probe->getEntry().count, 1u);

    EXPECT_EQ (quickInside.getEntry().count, numQuick);
    EXPECT_EQ (empty.getEntry().count, 3u);
    EXPECT_EQ (empty.getEntry().mean, 0.0);

    const auto seconds = [] (TimingLog::Probe& probe) { return probe.getEntry().mean.load(); };
    EXPECT_GE (seconds (before), 0.019);
    EXPECT_GE (seconds (holder), 0.039);
    EXPECT_GE (seconds (slowInside), 0.029);
    EXPECT_LT (seconds (quickInside), 0.002);
    EXPECT_LE (seconds (slowInside) + numQuick * seconds (quickInside), seconds (holder) + 1e-6);
    EXPECT_GE (seconds (after), 0.009);
    EXPECT_LE (seconds (before) + seconds (holder) + seconds (after), elapsed - 0.039);
}

// A step that did nothing is a sample of no time that starts where the step after it starts: first, between steps,
// after a skip, inside a step and past the most steps that the laps hold at once, on the thread that used the probes
// first and on another. A probe that had samples keeps its running mean, as a plain loop in double gives it.
TEST (TimingStatistics, EmptyStepsAddSamplesOfNoTimeWhereTheNextStepStarts)
{
    constexpr int numPlaces = 4;
    const auto idleName = makeProbeName ("idle"), busyName = makeProbeName ("busy"),
               holderName = makeProbeName ("holding");
    std::vector<std::string> nextNames;

    for (int place = 0; place < numPlaces; ++place)
        nextNames.push_back (makeProbeName ("next"));

    constexpr int numRounds = 3 * TimingLog::CountedLaps::maxSteps;
    const double samplesBefore[] { 3.0, 1.5, 0.25 };

    const auto useProbes = [&]
    {
        auto &idle = TimingLog::getProbe (idleName), &busy = TimingLog::getProbe (busyName),
             &holder = TimingLog::getProbe (holderName);
        std::vector<TimingLog::Probe*> next;

        for (const auto& name : nextNames)
            next.push_back (&TimingLog::getProbe (name));

        for (const auto sample : samplesBefore)
            busy.addSample (sample);

        int numStartingWithTheNext = 0;
        std::uint64_t numBusy = 0;

        for (int round = 0; round < numRounds; ++round)
        {
            // The idle step comes at one of four places, and the step after it is that place's own.
            const auto place = round % numPlaces;
            const auto runAt = [&] (int here, auto& laps)
            {
                if (here == place)
                    laps.emptyLap (idle);

                laps.lap (*next[(std::size_t) here]);
            };

            {
                TimingLog::CountedLaps laps;
                runAt (0, laps);

                for (int step = 0; step < round % 5; ++step)
                    laps.lap (holder);

                {
                    TimingLog::CountedLaps::Within within (laps);
                    within.emptyLap (busy);
                    runAt (1, within);
                    within.skip();
                    within.emptyLap (busy);
                    runAt (2, within);
                }

                laps.lap (holder);
                laps.emptyLap (busy);
                laps.skip();
                runAt (3, laps);
                numBusy += 3;
            }

            numStartingWithTheNext +=
                idle.getEntry().start.load() == next[(std::size_t) place]->getEntry().start.load();
        }

        EXPECT_EQ (numStartingWithTheNext, numRounds);
        EXPECT_EQ (idle.getEntry().count, (std::uint64_t) numRounds);
        EXPECT_EQ (std::bit_cast<std::uint64_t> (idle.getEntry().mean.load()), 0u);
        EXPECT_EQ (idle.getEntry().min, 0.0);
        EXPECT_EQ (idle.getEntry().max, std::numeric_limits<double>::min());

        double mean = 0.0;
        std::uint64_t count = 0;

        for (std::uint64_t sample = 0; sample < std::size (samplesBefore) + numBusy; ++sample)
        {
            const auto value = sample < std::size (samplesBefore) ? samplesBefore[sample] : 0.0;
            ++count;
            mean = ((double) (count - 1) * mean + value) / (double) count;
        }

        EXPECT_EQ (busy.getEntry().count, count);
        EXPECT_EQ (busy.getEntry().mean, mean);
        EXPECT_EQ (busy.getEntry().min, 0.0);
        EXPECT_EQ (busy.getEntry().max, 3.0);

        for (auto* probe : next)
            EXPECT_EQ (probe->getEntry().count, (std::uint64_t) numRounds);
    };

    useProbes();
    std::thread (useProbes).join();
}
