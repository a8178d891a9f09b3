#include "lumen/usage/UsageQueue.h"

#include <concurrentqueue.h>

struct UsageQueue::Storage
{
    // More than a second of 32-sample blocks at 96 kHz; the queue is emptied ten times a second.
    static constexpr size_t capacity = 4096;

    Storage()
    {
        // The producer's block index only grows in enqueue(), which may allocate, so grow it here.
        for (size_t i = 0; i < capacity; ++i)
            queue.enqueue (producer, {});

        for (ExtendedPluginProcReport record; queue.try_dequeue_from_producer (producer, record);)
        {
        }
    }

    moodycamel::ConcurrentQueue<ExtendedPluginProcReport> queue { capacity };
    moodycamel::ProducerToken producer { queue };
};

UsageQueue::UsageQueue() : storage (std::make_unique<Storage>()) {}

UsageQueue::~UsageQueue() = default;

bool UsageQueue::enqueue (const ExtendedPluginProcReport& record) noexcept
{
    return storage->queue.try_enqueue (storage->producer, record);
}

bool UsageQueue::dequeue (ExtendedPluginProcReport& record) noexcept
{
    return storage->queue.try_dequeue_from_producer (storage->producer, record);
}
