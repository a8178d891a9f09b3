#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

/** Threads that help one caller with the tasks of a node. They stay awake over the short gap between two nodes, and
    block when there is no more to do. Whoever is free takes the next task, so a late thread delays nobody. */
class tl_worker_pool
{
public:
    using Task = std::function<void (int index)>;

    /** The caller counts as one of the threads. If the system refuses a thread, the others do its share. */
    explicit tl_worker_pool (int n_threads);
    ~tl_worker_pool();

    /** Returns when the task has run for each index below the count. The indices are taken in order: a task may wait
        for one with a lower index, which some thread has taken by then. */
    void run (int count, const Task& task);

private:
    void tl_graph_compute_thread();
    void runWaitingTasks();

    template <typename Condition>
    void waitUntil (std::condition_variable& signal, Condition condition);

    std::mutex mutex;
    std::condition_variable tasksArrived, tasksFinished;
    const Task* currentTask = nullptr;
    int nextIndex = 0;

    // Written under the mutex, and polled without it.
    std::atomic<int> numWaiting = 0, numUnfinished = 0;
    std::atomic<bool> shouldQuit = false;

    std::vector<std::thread> threads;
};
