#pragma once

#include "platform/Path.h"

namespace support
{
/** How often the calling thread has allocated or freed heap memory so far, by any route. */
long getHeapOperationCount();

/** Counts what a loaded library allocates and frees too. On Linux the count sees every library already, unless it
    was opened to prefer its own symbols; a library for Windows calls the C library's heap and the system's itself,
    and those calls are diverted through the counter. False if no library of that file is loaded. */
bool countHeapOperationsOf (const platform::Path& library);

/** How often an action allocates or frees on the calling thread. */
template <typename Action>
long countHeapOperations (Action&& action)
{
    const auto before = getHeapOperationCount();
    action();
    return getHeapOperationCount() - before;
}
} // namespace support
