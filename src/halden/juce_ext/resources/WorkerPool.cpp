#include "halden/juce_ext/resources/WorkerPool.h"

#include <algorithm>

namespace Halden::juce_ext
{
WorkerPool::WorkerPool()
{
    constexpr unsigned maxWorkers = 4;
    const auto count = std::clamp (std::thread::hardware_concurrency() / 2, 1u, maxWorkers);

    for (unsigned i = 0; i < count; ++i)
        workers.emplace_back ([this] (std::stop_token stop) { work (stop); });
}

void WorkerPool::add (std::function<void()> task)
{
    const std::scoped_lock lock (mutex);
    tasks.push_back (std::move (task));
    taskAdded.notify_one();
}

void WorkerPool::work (std::stop_token stop)
{
    std::unique_lock lock (mutex);

    while (taskAdded.wait (lock, stop, [this] { return ! tasks.empty(); }) && ! stop.stop_requested())
    {
        const auto task = std::move (tasks.front());
        tasks.pop_front();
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
