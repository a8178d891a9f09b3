#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace Halden::juce_ext
{
/** Ends blocking web requests from another thread. Once cancelled it also refuses every later request. */
class RequestCanceller
{
public:
    void cancel();
    bool isCancelled() const noexcept { return cancelled; }

    /** Puts an open stream within reach of a canceller for as long as this object lives. */
    class Registration
    {
    public:
        Registration (RequestCanceller& owner, juce::WebInputStream& stream);
        ~Registration();

    private:
        RequestCanceller& owner;
        juce::WebInputStream& stream;

        JUCE_DECLARE_NON_COPYABLE (Registration)
    };

private:
    std::mutex mutex;
    std::vector<juce::WebInputStream*> streams;
    std::atomic<bool> cancelled { false };
};

/** True when the calling juce::Thread, or the pool job that it runs, has been asked to stop. */
bool currentWorkerShouldExit();

/** For as long as it lives, calls its function when the thread that made it, or the pool job that this thread runs,
    is asked to stop. The function runs on the thread that asks. */
class OnWorkerExit final : private juce::Thread::Listener
{
public:
    explicit OnWorkerExit (std::function<void()> function);
    ~OnWorkerExit() override;

    OnWorkerExit (const OnWorkerExit&) = delete;
    OnWorkerExit& operator= (const OnWorkerExit&) = delete;

private:
    void exitSignalSent() override { function(); }

    const std::function<void()> function;
    juce::Thread* const thread = juce::Thread::getCurrentThread();
    juce::ThreadPoolJob* const job = juce::ThreadPoolJob::getCurrentThreadPoolJob();
};
} // namespace Halden::juce_ext
