#pragma once

#include "halden/dsp/ConcurrentObject.h"

#include <mutex>
#include <thread>
#include <vector>

namespace Halden
{
/** Allocates larger delay rings for the audio thread, on a thread of its own that sleeps until it is asked. */
template <typename T, int channels>
class DelayRingBuilder
{
public:
    using Rings = std::array<std::vector<T>, channels>;

    ~DelayRingBuilder()
    {
        post (stopSignal);
        builder.join();
    }

    /** Audio thread: asks for rings of at least this size. */
    void request (int size)
    {
        // With room to spare, so that a falling tempo does not ask again on every block.
        if (size > requestedSize.load())
            post (size + size / 2);
    }

    /** Audio thread: rings of zeros that have been finished since the last call, or null.
        Whatever the caller swaps into them is freed on the other thread.
    */
    Rings* takeFinished() { return finished.acquire() ? &finished.read() : nullptr; }

    /** Any other thread: finishes rings of this size before it returns. */
    void build (int size)
    {
        const std::scoped_lock lock (writerMutex);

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
    static constexpr int stopSignal = -1;

    void post (int value)
    {
        requestedSize.store (value);
        requestedSize.notify_one();
    }

    void run()
    {
        for (int size = 0; size != stopSignal; size = requestedSize.load())
        {
            if (size > 0)
                build (size);

            requestedSize.wait (size);
        }
    }

    std::atomic<int> requestedSize { 0 };
    std::mutex writerMutex;
    int builtSize = 0;
    ConcurrentObject<Rings> finished;
    std::thread builder { [this] { run(); } };
};
} // namespace Halden
