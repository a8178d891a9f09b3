/*
 * Keeps one start time and one mutex for the whole process.
 */
#include "ml_lib/tensor/core/Process.h"

#include <chrono>
#include <mutex>

namespace
{
using Clock = std::chrono::steady_clock;

std::mutex criticalSection;

Clock::time_point getStartTime()
{
    static const auto start = Clock::now();
    return start;
}
} // namespace

void tl_time_init()
{
    getStartTime();
}

std::int64_t tl_time_us()
{
    // Taken before the clock is read again, so that a first call cannot give a negative time.
    const auto start = getStartTime();
    return std::chrono::duration_cast<std::chrono::microseconds> (Clock::now() - start).count();
}

void tl_critical_section_start()
{
    criticalSection.lock();
}

void tl_critical_section_end()
{
    criticalSection.unlock();
}
