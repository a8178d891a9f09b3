#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <limits>
#include <string>

namespace bench
{
/** A named measurement. Define one at namespace scope in any file of a folder under bench/:

        const bench::Benchmark convolver ("convolver", [] { bench::report ("convolver", speed, "x-real-time"); });

    It runs on the message thread, in a scratch home folder with the resource archives installed.
*/
struct Benchmark
{
    Benchmark (std::string name, std::function<void()> body);
};

/** Prints one line: name, value, unit. Neither text has blanks. */
void report (const std::string& name, double value, const std::string& unit);

/** The memory that this process has in use now, and the most that it has had. */
double getResidentMegabytes();
double getPeakResidentMegabytes();

/** The time that an action takes by the clock on the wall. */
template <typename Action>
double measureSeconds (Action&& action)
{
    const auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

/** The processor time that an action takes on this thread: the least of some runs. */
template <typename Action>
double measureCpuSeconds (Action&& action, int runs = 3)
{
    const auto now = []
    {
        timespec time {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &time);
        return (double) time.tv_sec + (double) time.tv_nsec * 1e-9;
    };

    auto least = std::numeric_limits<double>::infinity();

    for (int run = 0; run < runs; ++run)
    {
        const auto start = now();
        action();
        least = std::min (least, now() - start);
    }

    return least;
}

/** Keeps the optimiser from dropping the work that produced a value. */
template <typename Value>
void keep (const Value& value)
{
    asm volatile("" : : "g"(&value) : "memory");
}
} // namespace bench
