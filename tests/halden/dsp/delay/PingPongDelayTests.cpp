/*
 * Feeds impulses, noise and silence through the delay effect and checks where its repeats land,
 * how loud they are and how long the delay is in samples. The fixture keeps one effect for a whole
 * test, so each block starts from the repeats and settings that the blocks before it left. The
 * later tests turn to the background thread that builds rings for all delays: they count the
 * process's threads, poll the delay until a larger ring is in use, and join the builder as a
 * client to count its rounds.
 */
#include "halden/dsp/InPieces.h"
#include "halden/dsp/delay/FilteredPingPongDelayEffect.h"
#include "platform/Cpu.h"
#include "support/AllocationCounter.h"
#include "support/Signals.h"

#include <bit>
#include <condition_variable>
#include <thread>

#include <gtest/gtest.h>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <tlhelp32.h>
#else
#include <filesystem>
#endif

namespace
{
// On Windows the snapshot holds the threads of all processes, so only those owned by this one are
// counted. Elsewhere each thread of the process is one entry of the task directory.
std::ptrdiff_t countThreads()
{
#ifdef _WIN32
    const auto snapshot = CreateToolhelp32Snapshot (TH32CS_SNAPTHREAD, 0);
    // Thread32First fails unless the size is filled in beforehand.
    THREADENTRY32 entry { sizeof (THREADENTRY32) };
    std::ptrdiff_t count = 0;

    for (bool more = Thread32First (snapshot, &entry); more; more = Thread32Next (snapshot, &entry))
        count += entry.th32OwnerProcessID == GetCurrentProcessId() ? 1 : 0;

    CloseHandle (snapshot);
    return count;
#else
    return std::distance (std::filesystem::directory_iterator ("/proc/self/task"), {});
#endif
}

using Halden::DelayParameter;
using Signal = std::vector<float>;

struct PingPongDelay : testing::Test
{
    // With the dry signal off and the wet one full, the peaks in the output are the repeats alone.
    PingPongDelay()
    {
        effect.setParameterPlainValue (DelayParameter::delayTime, 100);
        effect.setParameterValue (DelayParameter::dryLevel, 0);
        effect.setParameterValue (DelayParameter::wetLevel, 1);
    }

    // The signals are taken by value and processed in place. Only the processing call is inside
    // the count of heap operations, so copying them in and out doesn't disturb it.
    std::pair<Signal, Signal> run (Signal left, Signal right)
    {
        const auto process = [&]
        { effect.processStereo (left.data(), right.data(), left.data(), right.data(), (int) left.size()); };
        EXPECT_EQ (support::countHeapOperations (process), 0);
        return { left, right };
    }

    // Runs one silent sample first, as a changed setting or a newly built ring shows in the delay
    // only once a block is processed.
    int delayOfNextBlock()
    {
        run (Signal (1), Signal (1));
        return effect.getDelaySamples();
    }

    // 100 ms at 44100 Hz are 4410 samples, so this must change along with the constructor's delay
    // time. Four delays leave room for the third repeat, at index 13229.
    static constexpr size_t delay = 4410, length = 4 * delay;
    Halden::FilteredPingPongDelayEffect<float> effect { "Delay", 0.01f, 1000, 44100 };
};
} // namespace

TEST_F (PingPongDelay, RepeatsAlternateOrStayOnTheirSide)
{
    // An impulse on the right comes back first on the left at index 4409, then on the right at
    // 8819 with half the level, then on the left at 13229 with a quarter.
    const auto [left, right] = run (Signal (length), support::makeImpulse<float> (length));
    const float first = left[delay - 1];
    EXPECT_EQ (support::findPeakIndex (left), delay - 1);
    EXPECT_EQ (support::findPeakIndex (right), 2 * delay - 1);
    EXPECT_NEAR (right[2 * delay - 1], first / 2, 1e-4);
    EXPECT_NEAR (left[2 * delay - 1], 0, 1e-4);
    EXPECT_NEAR (left[3 * delay - 1], first / 4, 1e-4);

    // Clears the repeats still ringing from the first run, since the silent side below must be
    // exactly 0.
    effect.reset();
    effect.setParameterValue (DelayParameter::pingPong, 0);
    const auto [silent, repeating] = run (Signal (length), support::makeImpulse<float> (length));
    EXPECT_EQ (support::getPeak (silent), 0);
    EXPECT_NEAR (repeating[2 * delay - 1], first / 2, 1e-4);
}

// A mono delay and a stereo one whose sides take the same signal and keep their own repeats give the same bits, on
// each kernel: with delays short enough to feed back within a block and long ones, with taps that stay and that sweep.
TEST (PingPongDelayRoutings, MonoAndStereoGiveTheSameBitsOnEachKernel)
{
    const auto signal = support::makeNoiseAndBursts<float> (60000)[0];
    const std::vector<int> blocks { 512, 1, 300, 5, 64, 257, 6 };

    // At 48000 Hz, 0.1 ms is about 5 samples, far shorter than a block of 512, while 30 ms is 1440
    // samples and outlasts each block.
    for (const auto& [delayMs, depth] : { std::pair (0.1f, 0.0f), { 0.1f, 0.6f }, { 30.0f, 0.0f }, { 30.0f, 0.6f } })
        for (const bool isPortable : { false, true })
        {
            platform::setPortableKernelsOnly (isPortable);
            std::array effects { Halden::FilteredPingPongDelayEffect<float> ("Delay", 0.01f, 1000, 48000),
                                 Halden::FilteredPingPongDelayEffect<float> ("Delay", 0.01f, 1000, 48000) };

            for (auto& effect : effects)
            {
                effect.setMaximumBlockSize (512);
                effect.setParameterPlainValue (DelayParameter::delayTime, delayMs);
                effect.setParameterValue (DelayParameter::feedback, 0.7f);
                effect.setParameterValue (DelayParameter::pingPong, 0);
                effect.setParameterValue (DelayParameter::modulationDepth, depth);
                effect.setParameterPlainValue (DelayParameter::highPassFrequency, 150);
                effect.setParameterPlainValue (DelayParameter::lowPassFrequency, 6000);
            }

            Signal mono (signal.size()), left (signal.size()), right (signal.size());
            forEachPiece (signal.size(), blocks,
                          [&] (size_t at, int n)
                          {
                              effects[0].processMono (&signal[at], &mono[at], n);
                              effects[1].processStereo (&signal[at], &signal[at], &left[at], &right[at], n);
                          });

            // Comparing bits is stricter than comparing values: 0 and -0 would count as different.
            for (size_t i = 0; i < signal.size(); ++i)
                for (const auto* side : { &left, &right })
                    ASSERT_EQ (std::bit_cast<std::uint32_t> (mono[i]), std::bit_cast<std::uint32_t> ((*side)[i]))
                        << "at " << i << ", delay " << delayMs << " ms, depth " << depth << ", portable " << isPortable;
        }

    // The kernel choice outlives the effects, so it is put back for the tests that follow.
    platform::setPortableKernelsOnly (false);
}

// The run lasts 0.4 s, so the square stays high throughout and the peak moves from index 4409 to
// 4400. The impulse enters on the left here, yet its first repeat is on the left too, as it is for
// one entering on the right.
TEST_F (PingPongDelay, ModulationShortensTheDelayByItsSpan)
{
    effect.setParameterValue (DelayParameter::modulationDepth, 1);
    effect.setParameterValue (DelayParameter::modulationType, 0.3f); // a square, high for its first five seconds
    EXPECT_EQ (support::findPeakIndex (run (support::makeImpulse<float> (length), Signal (length)).first),
               delay - 1 - 9);
}

TEST_F (PingPongDelay, FollowsTheTempoAndGetsLargerRingsFromAnotherThread)
{
    effect.setSampleRate (48000);
    effect.setParameterValue (DelayParameter::bpmSync, 1);
    EXPECT_EQ (delayOfNextBlock(), 24000);

    // Even a tempo of 0 has to give a finite delay.
    effect.setTempo (0);
    effect.setParameterValue (DelayParameter::delayTempo, 0);
    EXPECT_EQ (delayOfNextBlock(), 2000);

    effect.setTempo (60);
    effect.setParameterValue (DelayParameter::delayTempo, 1);
    EXPECT_EQ (delayOfNextBlock(), 12 * 48000);

    // Half the tempo doubles the delay from 12 to 24 seconds. The 12 seconds are expected at the
    // very next block, but these may take many blocks, until the other thread has delivered the
    // ring.
    effect.setTempo (30);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (30);

    while (delayOfNextBlock() != 24 * 48000 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();

    // The loop also ends when time runs out, so the result is checked once more.
    EXPECT_EQ (effect.getDelaySamples(), 24 * 48000);
}

TEST_F (PingPongDelay, SwitchingOffRingsOutOnlyWithSpillover)
{
    effect.setParameterValue (DelayParameter::feedback, 0);
    EXPECT_EQ (effect.getTransitionLength(), 8 * (int) delay);

    for (const float spillover : { 1.0f, 0.0f })
    {
        effect.setParameterValue (DelayParameter::tailSpillover, spillover);
        // A block of one sample leaves the impulse inside the delay, with its repeat still to come
        // when the effect is switched off.
        run ({ 1 }, { 0 });
        effect.setParameterValue (DelayParameter::status, 0);
        // Nine delays outlast the transition of eight, so the effect is bypassed by the end of
        // this run with or without spillover.
        EXPECT_EQ (support::getPeak (run (Signal (9 * delay), Signal (9 * delay)).first) > 0.5, spillover == 1);
        EXPECT_EQ (effect.getProcessingState(), Halden::ProcessingState::Bypassed);

        effect.setParameterValue (DelayParameter::status, 1);
        // Nothing of the old repeat may return after switching on, and the next pass needs that
        // silence too.
        EXPECT_LT (support::getPeak (run (Signal (length), Signal (length)).first), 1e-6);
    }
}

TEST (DelayRings, AreBuiltWithoutAThreadPerDelayAndTheSharedOneIsJoined)
{
    const auto before = countThreads();
    std::vector<std::unique_ptr<Halden::FilteredPingPongDelayEffect<float>>> delays;

    for (int i = 0; i < 4; ++i)
    {
        delays.push_back (std::make_unique<Halden::FilteredPingPongDelayEffect<float>> ("Delay", 0.01f, 1000, 44100));
        // Comes before the sample rate is set, so that setting it doesn't yet bring in the builder
        // thread.
        delays.back()->deferRings();
        delays.back()->setSampleRate (48000);
    }

    EXPECT_EQ (countThreads(), before);

    for (auto& delay : delays)
        delay->reserveRings();

    EXPECT_EQ (countThreads(), before + 1);
    // The count is back at once only because destroying the last delay waits for the thread to
    // end.
    delays.clear();
    EXPECT_EQ (countThreads(), before);
}

TEST (DelayRings, EachRequestIsBuiltSoonWhenEverItComes)
{
    // A request may reach the builder at any moment of its round; none may wait for the next one.
    for (int round = 0; round < 100; ++round)
    {
        Halden::FilteredPingPongDelayEffect<float> effect ("Delay", 0.01f, 1000, 44100);
        effect.setSampleRate (48000);
        effect.setParameterValue (DelayParameter::bpmSync, 1);
        effect.setTempo (60);
        effect.setParameterValue (DelayParameter::delayTempo, 1);
        effect.setTempo (30);

        float sample = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (5);

        do
            effect.processStereo (&sample, &sample, &sample, &sample, 1);
        while (effect.getDelaySamples() != 24 * 48000 && std::chrono::steady_clock::now() < deadline);

        // Stops at the first lost request instead of spending five seconds on each round left.
        ASSERT_EQ (effect.getDelaySamples(), 24 * 48000) << "round " << round;
    }
}

TEST (DelayRings, TheSharedBuilderSleepsUntilItIsAsked)
{
    // Counts the builder's rounds: each one asks every client for work.
    struct Counter : Halden::RingBuildThread::Client
    {
        void buildRequestedRings() override
        {
            {
                const std::scoped_lock lock (mutex);
                ++rounds;
            }

            roundDone.notify_all();
        }

        // Returns the count even when the wait times out, so the caller has to compare it. A round
        // that finished before the call satisfies the condition at once.
        int waitForMoreThan (int count)
        {
            std::unique_lock lock (mutex);
            roundDone.wait_for (lock, std::chrono::seconds (5), [&] { return rounds > count; });
            return rounds;
        }

        int getRounds()
        {
            const std::scoped_lock lock (mutex);
            return rounds;
        }

        std::mutex mutex;
        std::condition_variable roundDone;
        int rounds = 0;
    } counter;

    // A playing delay keeps the builder.
    Halden::FilteredPingPongDelayEffect<float> effect ("Delay", 0.01f, 1000, 44100);
    effect.setSampleRate (48000);
    const auto builder = Halden::RingBuildThread::join (counter);
    builder->wake();
    ASSERT_GE (counter.waitForMoreThan (0), 1);

    // The wakes of the start may still be on their way.
    std::this_thread::sleep_for (std::chrono::milliseconds (100));
    const int settled = counter.getRounds();
    std::this_thread::sleep_for (std::chrono::milliseconds (400));
    EXPECT_EQ (counter.getRounds(), settled) << "rounds while nobody asked";

    for (int ask = 0; ask < 20; ++ask)
    {
        // Taken before asking, so that a round that ends before the wait begins still counts.
        const int before = counter.getRounds();

        // An attempt to wake can be refused, so it is repeated until one is accepted.
        while (! builder->tryWake())
            std::this_thread::yield();

        EXPECT_GT (counter.waitForMoreThan (before), before) << "ask " << ask;
    }

    // The counter is a local of this test, so the builder must stop calling it before it is
    // destroyed.
    builder->leave (counter);
}
