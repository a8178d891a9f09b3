#include "halden/dsp/delay/RingBuildThread.h"

#include <algorithm>

namespace Halden
{
std::shared_ptr<RingBuildThread> RingBuildThread::join (Client& client)
{
    static std::mutex sharingMutex;
    static std::weak_ptr<RingBuildThread> shared;

    const std::scoped_lock sharing (sharingMutex);
    auto builder = shared.lock();

    if (builder == nullptr)
        shared = builder = std::make_shared<RingBuildThread>();

    const std::scoped_lock lock (builder->mutex);
    builder->clients.push_back (&client);
    return builder;
}

void RingBuildThread::leave (Client& client)
{
    const std::scoped_lock lock (mutex);
    std::erase (clients, &client);
}

void RingBuildThread::wake()
{
    wakeCount.fetch_add (1);
    {
        const std::scoped_lock sleeping (sleepMutex);
    }
    wakeUp.notify_one();
}

bool RingBuildThread::tryWake()
{
    wakeCount.fetch_add (1);

    // Holding the lock once, after the count has changed, puts the wake either before the sleeper's look at the
    // count or after it has begun to wait.
    if (! sleepMutex.try_lock())
        return false;

    sleepMutex.unlock();
    wakeUp.notify_one();
    return true;
}

RingBuildThread::RingBuildThread() : thread ([this] { run(); }) {}

RingBuildThread::~RingBuildThread()
{
    {
        const std::scoped_lock lock (mutex);
        isStopping = true;
    }

    wake();
    thread.join();
}

void RingBuildThread::run()
{
    for (;;)
    {
        const auto seen = wakeCount.load();

        {
            const std::scoped_lock lock (mutex);

            if (isStopping)
                return;

            for (auto* client : clients)
                client->buildRequestedRings();
        }

        // Not on the atomic itself: where the C++ library has no futex, as with MinGW's, a notify may fall between
        // the look at the value and the sleep, and be lost.
        std::unique_lock sleeping (sleepMutex);
        wakeUp.wait (sleeping, [&] { return wakeCount.load() != seen; });
    }
}
} // namespace Halden
