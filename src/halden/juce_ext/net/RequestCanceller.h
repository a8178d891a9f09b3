#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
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
} // namespace Halden::juce_ext
