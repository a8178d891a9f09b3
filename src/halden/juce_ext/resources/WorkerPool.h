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
    ~WorkerPool();

    void add (std::function<void()> task);

private:
    void work();

    // One lock and one condition for tasks and stopping alike: with MinGW's threads, the wake-up of a stop token,
    // which takes a second lock inside the condition, now and then left a worker waiting for ever.
    std::mutex mutex;
    std::condition_variable wakeUp;
    std::deque<std::function<void()>> tasks;
    bool stopping = false;
    std::vector<std::thread> workers;
};
} // namespace Halden::juce_ext
