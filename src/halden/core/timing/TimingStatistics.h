#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

namespace TimingLog
{
/** The running statistics of one probe on one thread. That thread writes them; any thread may read them. */
struct ProbeStats
{
    using Clock = std::chrono::steady_clock;

    std::atomic<std::uint64_t> count { 0 };
    std::atomic<double> mean { 0.0 };
    std::atomic<double> min { std::numeric_limits<double>::max() };
    std::atomic<double> max { std::numeric_limits<double>::min() };
    std::atomic<Clock::time_point> start { Clock::now() };
};

/** One named probe, with separate statistics for each thread that uses it. After a thread's first use it never locks
    or allocates, so the audio thread's owner looks the probe up once and keeps the reference. */
class Probe
{
public:
    /** The calling thread's statistics. */
    ProbeStats& getEntry() noexcept;

    /** The same, for a caller that has asked for its thread's id already. */
    ProbeStats& getEntry (std::thread::id thisThread) noexcept
    {
        // Most often the thread that uses a probe is the first and only one.
        if (owners[0].load (std::memory_order_relaxed) == thisThread)
            return entries[0];

        return findEntry (thisThread);
    }

    void start() noexcept;

    /** Adds the seconds since start() as a sample. */
    void stop() noexcept;

    void addSample (double value) noexcept;

    /** The same as start() at one time and stop() at another. */
    void addInterval (ProbeStats::Clock::time_point from, ProbeStats::Clock::time_point to) noexcept;
    void addInterval (ProbeStats::Clock::time_point from, ProbeStats::Clock::time_point to,
                      std::thread::id thisThread) noexcept;

private:
    static constexpr std::size_t maxThreads = 64;

    std::array<std::atomic<std::thread::id>, maxThreads> owners {};
    std::array<ProbeStats, maxThreads> entries;

    /** The threads past the first maxThreads, each added once under the lock and never removed. */
    struct FurtherThread
    {
        std::thread::id owner;
        ProbeStats entry;
        std::unique_ptr<FurtherThread> next;
    };

    ProbeStats& findEntry (std::thread::id thisThread) noexcept;
    ProbeStats& addFurtherThread (std::thread::id thread);

    std::mutex furtherThreadsMutex;
    std::unique_ptr<FurtherThread> furtherThreadsOwner;
    std::atomic<FurtherThread*> furtherThreads { nullptr };
};

/** Finds or creates a probe of the process-wide table, under its lock. Probes live until the library is unloaded. */
Probe& getProbe (std::string_view name);

/** Times steps that run one after another with one reading of the clock between two steps: the reading that ends
    one step starts the next. */
class Laps
{
public:
    Laps() noexcept : last (ProbeStats::Clock::now()) {}

    /** The step that ran since the last reading was this probe's. */
    void lap (Probe& probe) noexcept
    {
        const auto now = ProbeStats::Clock::now();
        probe.addInterval (last, now);
        last = now;
    }

    /** Leaves out what ran since the last reading. */
    void skip() noexcept { last = ProbeStats::Clock::now(); }

private:
    ProbeStats::Clock::time_point last;
};

/** Times steps that run one after another, as Laps does, for a chain of many short steps: it reads the steady clock
    only before the first step and after the last, and gives each step the share of that time that the processor's
    cycle counter gives it, which is far cheaper to read. Steps that run inside one of its steps can be timed on the
    same readings, through a Within. The steps are added when it goes, or after every maxSteps of them. */
class CountedLaps
{
public:
    static constexpr std::size_t maxSteps = 32;

    CountedLaps() noexcept;
    ~CountedLaps() { finish(); }

    CountedLaps (const CountedLaps&) = delete;
    CountedLaps& operator= (const CountedLaps&) = delete;

    /** The step that ran since the last lap or skip, or since the start, was this probe's. */
    void lap (Probe& probe) noexcept;

    /** A step of this probe's that did nothing: a sample of no time, without a reading of the counter. */
    void emptyLap (Probe& probe) noexcept { add (probe, lastCount, lastCount); }

    /** Leaves out what ran since the last lap. */
    void skip() noexcept;

    /** Times the steps inside the step that runs now, each from the lap before it, or from its own start; the step
        that holds them still gets the whole of its time. */
    class Within
    {
    public:
        explicit Within (CountedLaps& outer) noexcept;

        Within (const Within&) = delete;
        Within& operator= (const Within&) = delete;

        void lap (Probe& probe) noexcept;

        void emptyLap (Probe& probe) noexcept { laps.add (probe, lastCount, lastCount); }

        /** Leaves out what ran since the last lap. */
        void skip() noexcept;

    private:
        CountedLaps& laps;
        std::uint64_t lastCount;
    };

private:
    struct Step
    {
        Probe* probe;
        std::uint64_t from, to;
    };

    void add (Probe& probe, std::uint64_t from, std::uint64_t to) noexcept
    {
        steps[numSteps++] = { &probe, from, to };

        if (numSteps == maxSteps)
            finish();
    }

    /** Adds the steps so far, and starts again from where the last of them ended. */
    void finish() noexcept;

    ProbeStats::Clock::time_point start;
    std::uint64_t startCount, lastCount;

    // Where the step that runs now began, as the last restart placed it.
    ProbeStats::Clock::time_point restartedLapTime;
    std::uint64_t restartedLapCount;

    std::array<Step, maxSteps> steps {};
    std::size_t numSteps = 0;
};

/** Times the scope that it lives in. */
class ScopedProbe
{
public:
    explicit ScopedProbe (Probe& probeToUse) noexcept : probe (probeToUse) { probe.start(); }
    ~ScopedProbe() { probe.stop(); }

    ScopedProbe (const ScopedProbe&) = delete;
    ScopedProbe& operator= (const ScopedProbe&) = delete;

private:
    Probe& probe;
};
} // namespace TimingLog

namespace Halden
{
/** The timing table by name, for the calling thread. Each call takes the table's lock: the audio thread holds a
    TimingLog::Probe instead. */
struct TimingStatistics
{
    static TimingLog::ProbeStats& getEntry (std::string_view name) { return TimingLog::getProbe (name).getEntry(); }
    static void start (std::string_view name) { TimingLog::getProbe (name).start(); }
    static void stop (std::string_view name) { TimingLog::getProbe (name).stop(); }
    static void addSample (std::string_view name, double value) { TimingLog::getProbe (name).addSample (value); }
};
} // namespace Halden
