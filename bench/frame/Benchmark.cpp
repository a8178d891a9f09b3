/*
 * Holds the table of benchmarks, which their constructors fill before main starts, and runs the
 * one that the command line names.
 */
#include "Benchmark.h"

#include "support/ScratchHome.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>

namespace bench
{
namespace
{
std::map<std::string, std::function<void()>>& getBenchmarks()
{
    // Built on first use, so that benchmarks in other files can register in whatever order their
    // statics are initialised.
    static std::map<std::string, std::function<void()>> benchmarks;
    return benchmarks;
}

double readMemoryFigure (const std::string& label)
{
    std::ifstream status ("/proc/self/status");

    // The kernel gives kB: for "VmRSS: 204800 kB", stod skips the blanks, stops at the unit, and
    // the result is 200. A missing label gives 0.
    for (std::string line; std::getline (status, line);)
        if (line.starts_with (label))
            return std::stod (line.substr (label.size())) / 1024;

    return 0;
}
} // namespace

Benchmark::Benchmark (std::string name, std::function<void()> body)
{
    // With a duplicate name, emplace keeps the first body and drops the later one.
    getBenchmarks().emplace (std::move (name), std::move (body));
}

void report (const std::string& name, double value, const std::string& unit)
{
    std::printf ("%s %.4g %s\n", name.c_str(), value, unit.c_str());
    std::fflush (stdout);
}

double getResidentMegabytes()
{
    return readMemoryFigure ("VmRSS:");
}

double getPeakResidentMegabytes()
{
    return readMemoryFigure ("VmHWM:");
}
} // namespace bench

/** With a name, runs that benchmark; without, lists the names. One process each keeps the memory figures apart. */
int main (int argc, char** argv)
{
    const auto& benchmarks = bench::getBenchmarks();

    if (argc < 2)
    {
        for (const auto& [name, body] : benchmarks)
            std::puts (name.c_str());

        return 0;
    }

    if (! benchmarks.contains (argv[1]))
    {
        std::fprintf (stderr, "There is no benchmark named %s\n", argv[1]);
        return 1;
    }

    // This silences std::cout only: report writes through printf.
    std::cout.rdbuf (nullptr); // The plug-in's own timing lines are no results.
    const support::ProcessHome home;
    const juce::ScopedJuceInitialiser_GUI juce;
    benchmarks.at (argv[1])();
    return 0;
}
