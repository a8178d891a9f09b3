#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

/** A thread that runs one function from its construction on. Destroying it cancels the function's web requests
    and pauses, and waits for it to return. Declare it after everything that the function uses.
*/
class WorkerThread final : public juce::Thread
{
public:
    WorkerThread (const juce::String& name, std::function<void (WorkerThread&)> body);
    ~WorkerThread() override;

private:
    void run() override;

    std::function<void (WorkerThread&)> body;
};

/** A pool of one thread whose destruction cancels the running job and waits for it, however long that takes. */
class JobPool final : public juce::ThreadPool
{
public:
    JobPool();
    ~JobPool();

private:
    std::atomic<juce::Thread*> thread { nullptr };
};

/** Runs background work whose failure must not end the host: an exception is printed. False if there was one. */
bool runAndPrintErrors (const std::function<void()>& work);

/** Sleeps, but hardly at all on a worker that has been asked to exit. */
void pauseWorker (int milliseconds);

/** A mutex that a worker stops waiting for as soon as it is asked to exit. Any thread may take it. */
class WorkerMutex
{
public:
    /** Holds the mutex for as long as it lives, unless the calling worker was asked to exit before it got it. */
    class Lock
    {
    public:
        explicit Lock (WorkerMutex& mutex) : owner (mutex), owns (mutex.lock()) {}
        ~Lock();

        bool ownsLock() const noexcept { return owns; }

        Lock (const Lock&) = delete;
        Lock& operator= (const Lock&) = delete;

    private:
        WorkerMutex& owner;
        const bool owns;
    };

private:
    bool lock();
    void unlock();

    std::mutex stateMutex;
    std::condition_variable changed;
    bool isHeld = false;
};
