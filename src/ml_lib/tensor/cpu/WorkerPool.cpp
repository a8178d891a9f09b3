#include "ml_lib/tensor/cpu/WorkerPool.h"

#include "platform/Cpu.h"

#include <chrono>
#include <system_error>

namespace
{
// The next node mostly comes within microseconds: a thread that only reads the flags sees it soonest, and costs nobody
// a system call. After a while it offers its time to other threads, and then sleeps.
constexpr int pollsBeforeYielding = 2000;
constexpr std::chrono::microseconds pollingTime { 200 };
} // namespace

tl_worker_pool::tl_worker_pool (int n_threads)
{
    threads.reserve (n_threads);

    try
    {
        for (int i = 1; i < n_threads; ++i)
            threads.emplace_back ([this] { tl_graph_compute_thread(); });
    }
    catch (const std::system_error&)
    {
        // Slower with fewer threads, but the results are the same.
    }
}

tl_worker_pool::~tl_worker_pool()
{
    {
        const std::lock_guard lock (mutex);
        shouldQuit = true;
    }

    tasksArrived.notify_all();

    for (auto& thread : threads)
        thread.join();
}

template <typename Condition>
void tl_worker_pool::waitUntil (std::condition_variable& signal, Condition condition)
{
    for (int poll = 0; poll < pollsBeforeYielding; ++poll)
    {
        if (condition())
            return;

        platform::relaxWhilePolling();
    }

    const auto end = std::chrono::steady_clock::now() + pollingTime;

    while (std::chrono::steady_clock::now() < end)
    {
        if (condition())
            return;

        std::this_thread::yield();
    }

    std::unique_lock lock (mutex);
    signal.wait (lock, condition);
}

void tl_worker_pool::run (int count, const Task& task)
{
    {
        const std::lock_guard lock (mutex);
        currentTask = &task;
        nextIndex = 0;
        numUnfinished = count;
        numWaiting = count;
    }

    tasksArrived.notify_all();
    runWaitingTasks();
    waitUntil (tasksFinished, [this] { return numUnfinished == 0; });
}

void tl_worker_pool::tl_graph_compute_thread()
{
    while (! shouldQuit)
    {
        waitUntil (tasksArrived, [this] { return numWaiting > 0 || shouldQuit; });
        runWaitingTasks();
    }
}

void tl_worker_pool::runWaitingTasks()
{
    std::unique_lock lock (mutex);

    while (numWaiting > 0)
    {
        --numWaiting;
        const auto& task = *currentTask;
        const auto index = nextIndex++;

        lock.unlock();
        task (index);
        lock.lock();

        if (--numUnfinished == 0)
            tasksFinished.notify_one();
    }
}
