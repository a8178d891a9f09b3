#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Halden
{
/** The one thread on which playing delays get larger rings. It starts with its first client and is joined when the
    last client lets it go; between wakes it sleeps, however long. A client's work runs under the thread's lock, so a
    client that leaves never goes while its work runs.
*/
class RingBuildThread
{
public:
    class Client
    {
    public:
        /** On the builder's thread. */
        virtual void buildRequestedRings() = 0;

    protected:
        ~Client() = default;
    };

    /** The running thread, started if need be, with the client added. Not for the audio thread. */
    static std::shared_ptr<RingBuildThread> join (Client& client);

    /** Not for the audio thread. */
    void leave (Client& client);

    /** Not for the audio thread: wakes the thread to look for work. */
    void wake();

    /** Any thread: the same, if it can be done without waiting. False means that the wake may not be seen: ask again
        later. */
    bool tryWake();

    RingBuildThread();
    ~RingBuildThread();

private:
    void run();

    std::mutex mutex;
    std::vector<Client*> clients;
    bool isStopping = false;
    std::atomic<unsigned> wakeCount { 0 };
    std::mutex sleepMutex;
    std::condition_variable wakeUp;
    std::thread thread; // last, so that it starts when all else exists
};
} // namespace Halden
