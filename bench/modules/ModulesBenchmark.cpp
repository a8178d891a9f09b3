/*
 * Times each module of the table by itself over the same two-channel programme, as a multiple of
 * real time.
 */
#include "Benchmark.h"
#include "support/ModuleTable.h"
#include "support/Signals.h"

namespace
{
// The length is a whole number of blocks, 204800 samples, so the last block ends exactly at the
// end of the signals.
constexpr int sampleRate = 96000, blockSize = 512, numBlocks = 400, length = blockSize * numBlocks;

/** A tone under noise, which keeps the detectors busy and is as smooth as oversampled music. */
std::vector<double> makeProgramme (double frequency, unsigned seed)
{
    auto signal = support::makeSine (frequency, sampleRate, length, 0.45);
    const auto noise = support::makeNoise (length, 0.05, seed);
    std::ranges::transform (signal, noise, signal.begin(), std::plus());
    return signal;
}

void measureModules()
{
    const auto left = makeProgramme (220, 1), right = makeProgramme (330, 2);
    std::vector<double> outLeft (blockSize), outRight (blockSize);

    for (const auto& row : support::getModuleTable())
    {
        // Prepared outside the timed action, so setting up is not counted; the runs share this
        // instance and its state.
        const auto module = row.prepare (sampleRate, blockSize);

        const double seconds = bench::measureCpuSeconds (
            [&]
            {
                for (size_t start = 0; start < length; start += blockSize)
                    module.processor->processStereo (&left[start], &right[start], outLeft.data(), outRight.data(),
                                                     blockSize);
            });

        // 204800 samples last 2.13 s at this rate, so 0.02 s of processor time gives about 107.
        bench::report ("modules." + row.name, length / (seconds * sampleRate), "x-real-time");
    }
}

const bench::Benchmark modules ("modules", measureModules);
} // namespace
