#include "lumen/support/Workers.h"

#include "halden/juce_ext/net/RequestCanceller.h"

#include <iostream>

namespace
{
constexpr int forever = -1;
constexpr int pauseWhileExitingMs = 10;
constexpr int wakeIntervalMs = 5;
} // namespace

WorkerThread::WorkerThread (const juce::String& name, std::function<void (WorkerThread&)> function)
    : juce::Thread (name),
      body (std::move (function))
{
    startThread();
}

WorkerThread::~WorkerThread()
{
    // Woken again and again until it returns: a wait that the body began before it saw the request may have taken the
    // first wake-up, and one that it begins after would otherwise run its full time.
    signalThreadShouldExit();

    while (! waitForThreadToExit (wakeIntervalMs))
        notify();

    stopThread (forever);
}

void WorkerThread::run()
{
    runAndPrintErrors ([this] { body (*this); });
}

JobPool::JobPool() : juce::ThreadPool (1)
{
    addJob ([this] { thread = juce::Thread::getCurrentThread(); });
}

JobPool::~JobPool()
{
    removeAllJobs (true, 0);

    // The base class would kill a thread that is slow to stop.
    if (auto* worker = thread.load())
        worker->stopThread (forever);

    removeAllJobs (true, forever);
}

bool runAndPrintErrors (const std::function<void()>& work)
{
    try
    {
        work();
        return true;
    }
    catch (const std::exception& error)
    {
        std::cout << error.what() << std::endl;
        return false;
    }
}

void pauseWorker (int milliseconds)
{
    auto* thread = juce::Thread::getCurrentThread();

    if (Halden::juce_ext::currentWorkerShouldExit())
        juce::Thread::sleep (std::min (milliseconds, pauseWhileExitingMs));
    else if (thread != nullptr)
        thread->wait (milliseconds);
    else
        juce::Thread::sleep (milliseconds);
}

bool WorkerMutex::lock()
{
    // Taken, so that a waiter that has just found no reason to wake is already waiting when it is woken.
    const Halden::juce_ext::OnWorkerExit wake (
        [this]
        {
            const std::scoped_lock lock (stateMutex);
            changed.notify_all();
        });

    std::unique_lock lock (stateMutex);
    changed.wait (lock, [this] { return ! isHeld || Halden::juce_ext::currentWorkerShouldExit(); });

    if (isHeld)
        return false;

    isHeld = true;
    return true;
}

void WorkerMutex::unlock()
{
    {
        const std::scoped_lock lock (stateMutex);
        isHeld = false;
    }

    changed.notify_all();
}

WorkerMutex::Lock::~Lock()
{
    if (owns)
        owner.unlock();
}
