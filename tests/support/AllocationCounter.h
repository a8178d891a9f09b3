#pragma once

namespace support
{
/** How often the calling thread has allocated or freed heap memory so far, by any route. */
long getHeapOperationCount();

/** How often an action allocates or frees on the calling thread. */
template <typename Action>
long countHeapOperations (Action&& action)
{
    const auto before = getHeapOperationCount();
    action();
    return getHeapOperationCount() - before;
}
} // namespace support
