/*
 * Keeps running statistics of timed steps, apart for each probe and thread, and reaches probes
 * through one table by name. A sample goes to the calling thread's entry, which is claimed on its
 * first use without a lock while one of the fixed slots is free, and added to a locked list after
 * that. Direct timings update the entry at once, whereas counted laps store raw counter readings
 * and turn them into clock times in a batch, which then passes through the same entries.
 */
#include "halden/core/timing/TimingStatistics.h"

#include "platform/CycleCounter.h"

#include <algorithm>
#include <bit>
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

    // The old mean is weighted by the samples before this one: with a mean of 2 over two samples,
    // a sample of 5 gives (2 * 2 + 5) / 3 = 3. For the first sample the weight is 0, so the mean
    // becomes the sample.
    entry.mean.store (((count - 1.0) * entry.mean.load (relaxed) + sample) / count, relaxed);
}

/** A sample of no time, as a step that did nothing gives: a mean that is +0 stays +0 without the division. */
void addNoTime (ProbeStats& entry) noexcept
{
    const auto newCount = entry.count.load (relaxed) + 1;
    entry.count.store (newCount, relaxed);

    if (0.0 < entry.min.load (relaxed))
        entry.min.store (0.0, relaxed);

    if (0.0 > entry.max.load (relaxed))
        entry.max.store (0.0, relaxed);

    const auto mean = entry.mean.load (relaxed);

    // Comparing the bits sends a mean of -0 through the division too, which a comparison with 0.0
    // would not.
    if (std::bit_cast<std::uint64_t> (mean) != 0)
    {
        const auto count = static_cast<double> (newCount);
        entry.mean.store (((count - 1.0) * mean + 0.0) / count, relaxed);
    }
}
} // namespace

ProbeStats& Probe::getEntry() noexcept
{
    return getEntry (std::this_thread::get_id());
}

ProbeStats& Probe::findEntry (std::thread::id thisThread) noexcept
{
    // Slots fill from the front and are never given back, so a thread that meets a free slot
    // cannot own a later one.
    for (std::size_t i = 0; i < maxThreads; ++i)
    {
        auto owner = owners[i].load (relaxed);

        if (owner == thisThread)
            return entries[i];

        // If another thread claims the slot first, the exchange fails and the search goes on to
        // the next slot.
        if (owner == std::thread::id() && owners[i].compare_exchange_strong (owner, thisThread))
        {
            entries[i].start.store (ProbeStats::Clock::now(), relaxed);
            return entries[i];
        }
    }

    // The acquire pairs with the release in addFurtherThread, so that a node's owner and link are
    // seen complete without the lock.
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
    // Published last, once the node is filled in and owns the older ones: readers may be walking
    // the list at this moment.
    furtherThreads.store (furtherThreadsOwner.get(), std::memory_order_release);
    return furtherThreadsOwner->entry;
}

void Probe::start() noexcept
{
    // There is one start time for each thread and probe, so a second start() before stop()
    // replaces the first.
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
    addInterval (from, to, std::this_thread::get_id());
}

void Probe::addInterval (ProbeStats::Clock::time_point from, ProbeStats::Clock::time_point to,
                         std::thread::id thisThread) noexcept
{
    auto& entry = getEntry (thisThread);
    entry.start.store (from, relaxed);
    addTo (entry, std::chrono::duration<double> (to - from).count());
}

void Probe::addSample (double value) noexcept
{
    addTo (getEntry(), value);
}

CountedLaps::CountedLaps() noexcept
    : start (ProbeStats::Clock::now()),
      startCount (platform::readCycleCounter()),
      lastCount (startCount),
      restartedLapTime (start),
      restartedLapCount (startCount)
{
}

void CountedLaps::lap (Probe& probe) noexcept
{
    const auto count = platform::readCycleCounter();
    const auto from = lastCount;
    // Moved on before add(), which may call finish(), and that places the running step's beginning
    // by lastCount.
    lastCount = count;
    add (probe, from, count);
}

void CountedLaps::skip() noexcept
{
    lastCount = platform::readCycleCounter();
}

CountedLaps::Within::Within (CountedLaps& outer) noexcept : laps (outer), lastCount (platform::readCycleCounter()) {}

void CountedLaps::Within::lap (Probe& probe) noexcept
{
    const auto count = platform::readCycleCounter();
    // The outer lastCount stays where it is, so the outer step's own lap still covers this time.
    laps.add (probe, lastCount, count);
    lastCount = count;
}

void CountedLaps::Within::skip() noexcept
{
    lastCount = platform::readCycleCounter();
}

/** The clock's time from the start to now is shared out in proportion to the counts, so the last step ends now. A step
    inside another that began before a restart after maxSteps steps is placed by the counts of the newer stretch. */
void CountedLaps::finish() noexcept
{
    if (numSteps == 0)
        return;

    const auto end = ProbeStats::Clock::now();
    const std::chrono::duration<double, ProbeStats::Clock::period> elapsed = end - start;
    // A step inside may have ended after the last outer lap: with that lap at 100 and the inner
    // step's end at 160, the stretch ends at 160.
    const auto latest = std::max (lastCount, steps[numSteps - 1].to);
    const auto total = static_cast<double> (latest - startCount);
    // For example, 1000 clock ticks over 4000 counts give 0.25 ticks a count, so a step of 800
    // counts gets 200. Without any counts the rate is zero instead of a division by zero.
    const auto perCount = total > 0 ? elapsed / total : elapsed * 0.0;

    const auto at = [&] (std::uint64_t count)
    {
        if (count == latest)
            return end;

        // The running outer step keeps the time at which the last batch placed its beginning, so
        // it joins the step before it without a gap.
        if (count == restartedLapCount)
            return restartedLapTime;

        // Signed, because a count may lie before the start: 100 against a start of 160 gives -60,
        // not a huge unsigned number.
        const auto counted = static_cast<double> (static_cast<std::int64_t> (count - startCount));
        return start + std::chrono::duration_cast<ProbeStats::Clock::duration> (perCount * counted);
    };

    const auto thisThread = std::this_thread::get_id();
    auto lastTo = startCount;
    auto lastToTime = start;

    // Most steps begin where the one before them ended, and many that did nothing end there too.
    for (std::size_t step = 0; step < numSteps; ++step)
    {
        const auto [probe, from, to] = steps[step];
        const auto fromTime = from == lastTo ? lastToTime : at (from);
        lastTo = to;

        if (to == from)
        {
            lastToTime = fromTime;
            auto& entry = probe->getEntry (thisThread);
            entry.start.store (fromTime, relaxed);
            addNoTime (entry);
        }
        else
        {
            lastToTime = at (to);
            probe->addInterval (fromTime, lastToTime, thisThread);
        }
    }

    // This needs the old start and startCount, which at() reads by reference, and the old
    // restartedLapCount, so the three are replaced only afterwards.
    restartedLapTime = at (lastCount);
    restartedLapCount = lastCount;
    numSteps = 0;
    start = end;
    startCount = latest;
}

Probe& getProbe (std::string_view name)
{
    static std::mutex mutex;
    static std::map<std::string, Probe> table;

    const std::scoped_lock lock (mutex);
    // A map's nodes never move, so the reference stays valid outside the lock while other names
    // are added.
    return table[std::string (name)];
}
} // namespace TimingLog
