#pragma once

#include "lumen/usage/UsageRecords.h"

#include <memory>

/** Carries one instance's usage records off its audio thread. Only construction allocates, and nothing waits. */
class UsageQueue
{
public:
    UsageQueue();
    ~UsageQueue();

    /** False, and the record is lost, when the queue is full. For one thread at a time. */
    bool enqueue (const ExtendedPluginProcReport& record) noexcept;
    bool dequeue (ExtendedPluginProcReport& record) noexcept;

private:
    struct Storage;
    std::unique_ptr<Storage> storage;
};
