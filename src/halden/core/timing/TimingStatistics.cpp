#include "halden/core/timing/TimingStatistics.h"

#include "platform/CycleCounter.h"

#include <map>
#include <mutex>
#include <string>

namespace TimingLog
{
namespace
{
constexpr auto relaxed = std::memory_order_relaxed;

/** Only the entry's own thread writes it, so the count needs no read-modify-write that locks. */
void addTo (ProbeStats& entry, double sample) noexcept
{
    const auto newCount = entry.count.load (relaxed) + 1;
    entry.count.store (newCount, relaxed);
    const auto count = static_cast<double> (newCount);

    if (sample < entry.min.load (relaxed))
        entry.min.store (sample, relaxed);

    if (sample > entry.max.load (relaxed))
        entry.max.store (sample, relaxed);

    entry.mean.store (((count - 1.0) * entry.mean.load (relaxed) + sample) / count, relaxed);
}
} // namespace

ProbeStats& Probe::getEntry() noexcept
{
    const auto thisThread = std::this_thread::get_id();

    for (std::size_t i = 0; i < maxThreads; ++i)
    {
        auto owner = owners[i].load (relaxed);

        if (owner == thisThread)
            return entries[i];

        if (owner == std::thread::id() && owners[i].compare_exchange_strong (owner, thisThread))
        {
            entries[i].start.store (ProbeStats::Clock::now(), relaxed);
            return entries[i];
        }
    }

    for (auto* further = furtherThreads.load (std::memory_order_acquire); further != nullptr;
         further = further->next.get())
        if (further->owner == thisThread)
            return further->entry;

    return addFurtherThread (thisThread);
}

ProbeStats& Probe::addFurtherThread (std::thread::id thread)
{
    const std::scoped_lock lock (furtherThreadsMutex);
    auto added = std::make_unique<FurtherThread>();
    added->owner = thread;
    added->next = std::move (furtherThreadsOwner);
    furtherThreadsOwner = std::move (added);
    furtherThreads.store (furtherThreadsOwner.get(), std::memory_order_release);
    return furtherThreadsOwner->entry;
}

void Probe::start() noexcept
{
    getEntry().start.store (ProbeStats::Clock::now(), relaxed);
}

void Probe::stop() noexcept
{
    auto& entry = getEntry();
    const std::chrono::duration<double> elapsed = ProbeStats::Clock::now() - entry.start.load (relaxed);
    addTo (entry, elapsed.count());
}

void Probe::addInterval (ProbeStats::Clock::time_point from, ProbeStats::Clock::time_point to) noexcept
{
    auto& entry = getEntry();
    entry.start.store (from, relaxed);
    addTo (entry, std::chrono::duration<double> (to - from).count());
}

void Probe::addSample (double value) noexcept
{
    addTo (getEntry(), value);
}

CountedLaps::CountedLaps() noexcept : start (ProbeStats::Clock::now()), lastCount (platform::readCycleCounter()) {}

void CountedLaps::lap (Probe& probe) noexcept
{
    const auto count = platform::readCycleCounter();
    probes[numSteps] = &probe;
    counts[numSteps] = count - lastCount;
    lastCount = count;

    if (++numSteps == maxSteps)
        start = finish();
}

ProbeStats::Clock::time_point CountedLaps::finish() noexcept
{
    if (numSteps == 0)
        return start;

    const auto end = ProbeStats::Clock::now();
    const std::chrono::duration<double, ProbeStats::Clock::period> elapsed = end - start;
    std::uint64_t total = 0;

    for (std::size_t step = 0; step < numSteps; ++step)
        total += counts[step];

    auto from = start;
    std::uint64_t counted = 0;

    for (std::size_t step = 0; step < numSteps; ++step)
    {
        counted += counts[step];
        const double share = total > 0 ? (double) counted / (double) total : 0.0;
        const auto to = step + 1 == numSteps
                            ? end
                            : start + std::chrono::duration_cast<ProbeStats::Clock::duration> (elapsed * share);
        probes[step]->addInterval (from, to);
        from = to;
    }

    numSteps = 0;
    return end;
}

Probe& getProbe (std::string_view name)
{
    static std::mutex mutex;
    static std::map<std::string, Probe> table;

    const std::scoped_lock lock (mutex);
    return table[std::string (name)];
}
} // namespace TimingLog
