#pragma once

#include "halden/dsp/ConcurrentObject.h"
#include "halden/dsp/delay/RingBuildThread.h"

#include <array>
#include <mutex>
#include <vector>

namespace Halden
{
/** Allocates larger delay rings for the audio thread: on the caller's thread when its owner asks, or, once the owner
    has let the audio thread ask, on the shared RingBuildThread. Until then it has no thread at all.
*/
template <typename T, int channels>
class DelayRingBuilder : private RingBuildThread::Client
{
public:
    using Rings = std::array<std::vector<T>, channels>;

    ~DelayRingBuilder()
    {
        if (buildThread != nullptr)
            buildThread->leave (*this);
    }

    /** Not for the audio thread: from now on the audio thread's requests are built on the shared thread. */
    void acceptRequests()
    {
        const std::scoped_lock lock (threadMutex);

        if (buildThread == nullptr)
        {
            buildThread = RingBuildThread::join (*this);
            wakeTarget.store (buildThread.get());

            // For a request that came before.
            buildThread->wake();
        }
    }

    /** Audio thread: asks for rings of at least this size. Without acceptRequests, the request waits for build.
        Ask again on each block until they come: a wake that could not be given at once is given then. */
    void request (int size)
    {
        // With room to spare, so that a falling tempo does not ask again on every block.
        if (size > requestedSize.load())
        {
            requestedSize.store (size + size / 2);
            isWakeOwed = true;
        }

        if (auto* target = wakeTarget.load(); target != nullptr && isWakeOwed)
            isWakeOwed = ! target->tryWake();
    }

    /** Audio thread: rings of zeros that have been finished since the last call, or null.
        Whatever the caller swaps into them is freed on the other thread.
    */
    Rings* takeFinished() { return finished.acquire() ? &finished.read() : nullptr; }

    /** Any other thread: finishes rings of at least this size, and of any size requested, before it returns. */
    void build (int size)
    {
        const std::scoped_lock lock (writerMutex);
        size = std::max (size, requestedSize.load());

        // Smaller rings must not take the place of larger ones that are still waiting.
        if (size <= builtSize)
            return;

        try
        {
            Rings rings;

            for (auto& ring : rings)
                ring.resize (static_cast<std::size_t> (size));

            finished.publish (std::move (rings));
            builtSize = size;
        }
        catch (const std::bad_alloc&)
        {
            // The delay stays as long as its present rings allow.
        }
    }

private:
    void buildRequestedRings() override
    {
        if (const int size = requestedSize.load(); size > 0)
            build (size);
    }

    std::atomic<int> requestedSize { 0 };
    bool isWakeOwed = false; // the audio thread's
    std::mutex writerMutex;
    int builtSize = 0;
    ConcurrentObject<Rings> finished;
    std::mutex threadMutex; // apart from the writer's, which the shared thread takes under its own lock
    std::shared_ptr<RingBuildThread> buildThread;
    std::atomic<RingBuildThread*> wakeTarget { nullptr };
};
} // namespace Halden
