#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace Halden::juce_ext
{
/** Keeps the jobs that views start and forget, so that none outlives the plug-in instance. Message thread only. */
class BackgroundJobOwner
{
public:
    BackgroundJobOwner() = default;
    virtual ~BackgroundJobOwner() { stopBackgroundJobs(); }

    void adoptBackgroundJob (std::unique_ptr<juce::Thread> job);

    /** Deletes a job whose thread has ended. */
    void deleteBackgroundJob (const juce::Thread& job);

    /** Asks every job to exit, waits for it and deletes it. A subclass calls this before destroying what jobs use. */
    void stopBackgroundJobs();

    int getNumBackgroundJobs() const { return (int) jobs.size(); }

private:
    std::vector<std::unique_ptr<juce::Thread>> jobs;

    JUCE_DECLARE_NON_COPYABLE (BackgroundJobOwner)
};
} // namespace Halden::juce_ext
