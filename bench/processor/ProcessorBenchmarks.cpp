/*
 * Registers benchmarks that play stereo noise through a PlayingProcessor. Three of them prepare a
 * chain and leave the timing to reportSpeed; the others time single short blocks against their
 * deadline, and the making of a second instance.
 */
#include "Benchmark.h"
#include "support/PlayingProcessor.h"

namespace
{
constexpr double sampleRate = 48000, seconds = 5;
constexpr auto length = (size_t) (sampleRate * seconds);

void reportSpeed (const std::string& name, support::PlayingProcessor& plugin)
{
    const auto noise = support::makeStereoNoise (length);
    const auto time = bench::measureCpuSeconds ([&] { bench::keep (plugin.play (noise)); });
    // Five seconds of noise played in 0.1 s of processor time give 50.
    bench::report (name, seconds / time, "x-real-time");
}

void measureEmptyChain()
{
    support::PlayingProcessor plugin;
    plugin.setChain ({});
    reportSpeed ("chain-empty", plugin);
}

void measureDefaultChain()
{
    support::PlayingProcessor plugin;
    reportSpeed ("chain-default", plugin);
}

void measureFullChain()
{
    support::PlayingProcessor plugin;
    plugin.setFullChain();
    reportSpeed ("chain-full", plugin);
}

void measureWorstBlock()
{
    constexpr size_t blockSize = 64;
    constexpr double percentile = 0.999;

    support::PlayingProcessor plugin (sampleRate, blockSize);
    plugin.setFullChain();

    auto noise = support::makeStereoNoise (4 * length);
    std::vector<double> times;

    for (size_t start = 0; start + blockSize <= noise.left.size(); start += blockSize)
        times.push_back (bench::measureCpuSeconds ([&] { plugin.process (noise, start, blockSize); }, 1));

    // The 960000 samples make 15000 blocks, so index 14985 is taken and the 14 slowest, which a
    // stray interruption may have caused, are left out.
    std::ranges::sort (times);
    const auto worst = times[(size_t) (percentile * (double) times.size())];
    // A block of 64 samples lasts 1.33 ms at 48 kHz, so one that takes 0.4 ms reports 30 %.
    bench::report ("block-worst", 100 * worst * sampleRate / blockSize, "%-of-deadline");
}

void measureSecondInstance()
{
    // It stays alive throughout, so whatever instances share is already paid for before the second
    // is measured.
    const support::PlayingProcessor first;
    std::unique_ptr<support::PlayingProcessor> second;

    const auto memoryBefore = bench::getResidentMegabytes();
    const auto time = bench::measureCpuSeconds ([&] { second = std::make_unique<support::PlayingProcessor>(); }, 1);

    bench::report ("instance-time", 1000 * time, "ms");
    bench::report ("instance-memory", bench::getResidentMegabytes() - memoryBefore, "MB");
}

const bench::Benchmark instance ("instance", measureSecondInstance);
const bench::Benchmark chainEmpty ("chain-empty", measureEmptyChain);
const bench::Benchmark chainDefault ("chain-default", measureDefaultChain);
const bench::Benchmark chainFull ("chain-full", measureFullChain);
const bench::Benchmark blockWorst ("block-worst", measureWorstBlock);
} // namespace
