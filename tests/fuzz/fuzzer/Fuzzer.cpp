#include "fuzz/fuzzer/Fuzzer.h"

#include "fuzz/fuzzer/Coverage.h"
#include "fuzz/fuzzer/Mutator.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sys/time.h>
#include <unistd.h>

namespace fuzz
{
namespace
{
// An endless loop is timed by the processor's time in user mode, so that neither a busy machine nor one that is short
// of memory, whose page faults are counted as system time, makes a finding. The clock is for deadlocks.
constexpr int cpuSecondsPerInput = 10, clockSecondsPerInput = 120;
constexpr std::size_t mostGrowthBytes = 4096;

void setTimeLimits (int cpuSeconds, int clockSeconds)
{
    const itimerval cpuLimit { .it_value = { .tv_sec = cpuSeconds } };
    setitimer (ITIMER_VIRTUAL, &cpuLimit, nullptr);
    alarm (static_cast<unsigned> (clockSeconds));
}

// Aborting makes the sanitizer print where the time went.
void abortHungRun (int)
{
    constexpr std::string_view message = "The input takes too long\n";
    [[maybe_unused]] const auto written = write (STDERR_FILENO, message.data(), message.size());
    std::abort();
}
} // namespace

Fuzzer::Fuzzer (const TargetEntry& targetEntry, platform::Path workFolder)
    : entry (targetEntry),
      folder (std::move (workFolder)),
      target (entry.create())
{
    std::filesystem::create_directories (folder / "corpus");
    std::filesystem::create_directories (folder / "findings");
    std::signal (SIGVTALRM, abortHungRun);
    std::signal (SIGALRM, abortHungRun);
}

bool Fuzzer::runFor (std::chrono::seconds duration)
{
    const auto seeds = target->makeSeeds();
    const auto longestInput = std::ranges::max (seeds, {}, &std::string::size).size() + mostGrowthBytes;
    const auto end = std::chrono::steady_clock::now() + duration;
    Mutator mutator (seeds);
    auto corpus = seeds;

    for (const auto& seed : seeds)
        execute (seed);

    for (const auto& files : { entry.getKeptFiles(), listFiles (folder / "corpus") })
        for (const auto& file : files)
            if (auto input = readInput (file); execute (input))
                corpus.push_back (std::move (input));

    while (std::chrono::steady_clock::now() < end)
    {
        // Much of the corpus is too broken to get far, so the seeds keep a share of the turns.
        auto input = mutator.mutate (mutator.pick (mutator.oneIn (3) ? seeds : corpus), mutator.pick (corpus));

        if (input.size() <= longestInput && execute (input))
        {
            save ("corpus", input);
            corpus.push_back (std::move (input));
        }
    }

    std::filesystem::remove (folder / "running");
    std::printf ("%s: %ld s, %ld executions (%ld taken), %d edges, %zu in the corpus, %zu findings\n", entry.name,
                 static_cast<long> (duration.count()), numExecutions, numTaken, coverage::getNumEdges(), corpus.size(),
                 findings.size());
    std::fflush (stdout);
    return findings.empty();
}

bool Fuzzer::execute (const std::string& input)
{
    std::ofstream (folder / "running", std::ios::binary) << input;
    std::optional<std::string> fault;

    setTimeLimits (cpuSecondsPerInput, clockSecondsPerInput);
    coverage::beginRun();

    try
    {
        numTaken += target->run (input);
    }
    catch (const std::exception& error)
    {
        fault = error.what();
    }

    const bool isNew = coverage::endRun();
    setTimeLimits (0, 0);
    ++numExecutions;

    if (fault && findings.insert (*fault).second)
        std::fprintf (stderr, "%s: %s\n", save ("findings", input).c_str(), fault->c_str());

    return isNew && ! fault;
}

platform::Path Fuzzer::save (const char* subFolder, const std::string& input) const
{
    const auto file = folder / subFolder / std::to_string (std::hash<std::string>() (input));
    std::ofstream (file, std::ios::binary) << input;
    return file;
}
} // namespace fuzz
