/*
 * Runs background jobs behind a progress window and checks how they end: by finishing, by
 * cancellation, or after their editor has closed. A gate shared between the test and the worker
 * thread holds each job at a known point, so the test can look at windows and job counts before
 * letting it go on. Completions arrive while the test pumps messages, so results are read only
 * after a pumping wait.
 */
#include "ui/widgets/dialogs/MyThreadWithProgressWindow.h"
#include "ui/widgets/dialogs/MyThreadWithProgressWindowSelfDestruct.h"

#include "ui/widgets/Fixtures.h"

using namespace support;

namespace
{
using SelfDestruct = MyThreadWithProgressWindowSelfDestruct;

/** Holds a job until the test opens it, or the job is asked to exit. */
struct Gate
{
    void wait()
    {
        while (! isOpen && ! juce::Thread::currentThreadShouldExit())
            juce::Thread::sleep (1);

        // Set on either way out, so it tells that the wait has ended, not that the gate was
        // opened.
        passed = true;
    }

    // Atomic because the worker thread and the test's thread both use them without a lock.
    std::atomic<bool> isOpen { false }, passed { false };
};

struct GatedJob : MyThreadWithProgressWindow
{
    GatedJob (juce::Component* parent, Gate& jobGate)
        : MyThreadWithProgressWindow ("Analyzing audio", parent),
          gate (jobGate)
    {
    }

    // Joins the thread while this part of the object still exists; run() and the gate reference
    // belong to it and are gone by the time the base destructor runs.
    ~GatedJob() override { cancelAndWait(); }

    void run() override
    {
        progress = 0.5;
        gate.wait();
    }

    // Moves the function out before calling it, because the completion may delete this job and
    // with it the member. The moved function lives until the call returns.
    void onJobFinished() override { std::exchange (whenFinished, {})(); }

    Gate& gate;
    // A job that finishes without a completion set by its test fails that test.
    std::function<void()> whenFinished = [] { ADD_FAILURE(); };
};

struct ProgressJobs : WindowTest
{
    bool waitUntilJobsAreDeleted()
    {
        return pumpUntil ([this] { return processor.getNumBackgroundJobs() == 0; });
    }

    Gate gate;
};
} // namespace

TEST_F (ProgressJobs, IgnoreKeysThenDeliverTheResultAndDeleteThemselves)
{
    const auto captured = std::make_shared<int> (42);
    int result = 0;

    SelfDestruct::launchForResult (
        "Loading",
        [this, captured]
        {
            gate.wait();
            return *captured;
        },
        window.get(),
        [&] (int value)
        {
            // The progress window has to be gone before the result is delivered.
            EXPECT_EQ (findAlert(), nullptr);
            result = value;
        });

    pressKey (*window, juce::KeyPress::escapeKey);
    pressKey (*window, juce::KeyPress::returnKey);
    EXPECT_EQ (processor.getNumBackgroundJobs(), 1);
    EXPECT_NE (waitForAlert ("Loading"), nullptr);
    renderToPng (*window, "progress-spinner");

    gate.isOpen = true;
    EXPECT_TRUE (waitUntilJobsAreDeleted());
    EXPECT_EQ (result, 42);
    // Back to one owner: the copy held by the job's function was released with the job.
    EXPECT_EQ (captured.use_count(), 1);
}

TEST_F (ProgressJobs, RunOnWithoutTheirWindowWhenTheEditorCloses)
{
    SelfDestruct::launch (
        "Uploading", [this] { gate.wait(); }, window.get(), [] { ADD_FAILURE(); });
    const juce::Component::SafePointer<juce::Component> progressWindow (findAlert());

    window.reset();
    pumpPendingMessages();
    EXPECT_EQ (progressWindow, nullptr);
    // Still waiting at the gate, so closing the editor did not ask the job to exit.
    EXPECT_FALSE (gate.passed);

    gate.isOpen = true;
    EXPECT_TRUE (waitUntilJobsAreDeleted());
    EXPECT_TRUE (gate.passed);
}

TEST_F (ProgressJobs, AreCancelledAndJoinedByTheirPluginInstance)
{
    std::atomic<bool> started { false };

    SelfDestruct::launch (
        "Uploading",
        [&]
        {
            started = true;
            gate.wait();
        },
        window.get(), [] { ADD_FAILURE(); });

    // Without this wait the job could be stopped before its function runs, and the gate would
    // never be passed.
    ASSERT_TRUE (pumpUntil ([&] { return started.load(); }));
    // The gate stays closed here, so only a request to exit can let the job through it.
    processor.stopBackgroundJobs();
    EXPECT_TRUE (gate.passed);
    EXPECT_EQ (findAlert(), nullptr);
}

TEST_F (ProgressJobs, AnOwnedJobMayBeDeletedByItsCompletion)
{
    auto job = std::make_unique<GatedJob> (window.get(), gate);
    job->whenFinished = [&] { job.reset(); };
    job->launchThread();
    EXPECT_NE (waitForAlert ("Analyzing audio"), nullptr);
    renderToPng (*window, "progress-bar");

    gate.isOpen = true;
    EXPECT_TRUE (pumpUntil ([&] { return job == nullptr; }));
    EXPECT_EQ (findAlert(), nullptr);
}

TEST_F (ProgressJobs, AnOwnedJobCanBeDestroyedWhileItRunsAndAfterItsEditor)
{
    auto job = std::make_unique<GatedJob> (window.get(), gate);
    job->launchThread();
    window.reset();
    pumpPendingMessages();
    // The gate was never opened, so the destructor has to cancel the job by itself, with the
    // editor already gone.
    job.reset();

    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
}
