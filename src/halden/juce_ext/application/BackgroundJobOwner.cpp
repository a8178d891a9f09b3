#include "halden/juce_ext/application/BackgroundJobOwner.h"

#include <utility>

namespace Halden::juce_ext
{
void BackgroundJobOwner::adoptBackgroundJob (std::unique_ptr<juce::Thread> job)
{
    jobs.push_back (std::move (job));
}

void BackgroundJobOwner::deleteBackgroundJob (const juce::Thread& job)
{
    const auto found = std::find_if (jobs.begin(), jobs.end(), [&] (const auto& kept) { return kept.get() == &job; });

    if (found == jobs.end())
        return;

    // The job goes last, as whatever it has captured may call back while being destroyed.
    const auto finished = std::move (*found);
    jobs.erase (found);
}

void BackgroundJobOwner::stopBackgroundJobs()
{
    const auto stopping = std::exchange (jobs, {});

    for (const auto& job : stopping)
        job->signalThreadShouldExit();

    for (const auto& job : stopping)
        job->waitForThreadToExit (-1);
}
} // namespace Halden::juce_ext
