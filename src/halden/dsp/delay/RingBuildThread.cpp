#include "halden/dsp/delay/RingBuildThread.h"

#include <algorithm>
#include <chrono>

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
    wakeUp.notify_one();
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

        // A wake takes no lock, so that the audio thread may call it, and may come between the look at the count
        // and the sleep: the sleep is bounded, so that it is seen soon all the same. (Waiting on the atomic itself
        // has that gap too where the C++ library has no futex, as with MinGW's, and it has no bound there.)
        constexpr auto longestSleep = std::chrono::milliseconds (50);
        std::unique_lock sleeping (sleepMutex);
        wakeUp.wait_for (sleeping, longestSleep, [&] { return wakeCount.load() != seen; });
    }
}
} // namespace Halden
