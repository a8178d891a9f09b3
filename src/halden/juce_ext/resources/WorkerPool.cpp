/*
 * Runs queued tasks in the order they were added, on one to four threads that sleep on one
 * condition while the queue is empty.
 */
#include "halden/juce_ext/resources/WorkerPool.h"

#include <algorithm>

namespace Halden::juce_ext
{
WorkerPool::WorkerPool()
{
    constexpr unsigned maxWorkers = 4;
    // Half the hardware threads: 6 give 3 workers, 16 give 4, and an unknown count, reported as 0,
    // gives 1.
    const auto count = std::clamp (std::thread::hardware_concurrency() / 2, 1u, maxWorkers);

    for (unsigned i = 0; i < count; ++i)
        workers.emplace_back ([this] { work(); });
}

WorkerPool::~WorkerPool()
{
    {
        const std::scoped_lock lock (mutex);
        stopping = true;
    }

    wakeUp.notify_all();

    for (auto& worker : workers)
        worker.join();
}

void WorkerPool::add (std::function<void()> task)
{
    const std::scoped_lock lock (mutex);
    tasks.push_back (std::move (task));
    wakeUp.notify_one();
}

void WorkerPool::work()
{
    std::unique_lock lock (mutex);

    for (;;)
    {
        wakeUp.wait (lock, [this] { return stopping || ! tasks.empty(); });

        // Tested before the queue, so tasks still waiting are dropped.
        if (stopping)
            return;

        const auto task = std::move (tasks.front());
        tasks.pop_front();
        // Unlocked while the task runs, so that other workers can take tasks and the task itself
        // may add more.
        lock.unlock();

        try
        {
            task();
        }
        catch (const std::exception&)
        {
        }

        lock.lock();
    }
}
} // namespace Halden::juce_ext
