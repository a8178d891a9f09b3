#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Halden::juce_ext
{
/** A few threads that work ahead of need. Destroying it drops the waiting tasks and joins the running ones. A task's
    exception is dropped too: whoever needs the result repeats the work and meets it then. */
class WorkerPool
{
public:
    WorkerPool();

    void add (std::function<void()> task);

private:
    void work (std::stop_token stop);

    std::mutex mutex;
    std::condition_variable_any taskAdded;
    std::deque<std::function<void()>> tasks;
    std::vector<std::jthread> workers;
};
} // namespace Halden::juce_ext
