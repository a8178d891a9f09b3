#include "Benchmark.h"
#include "halden/dsp/convolution/FFTConvolverDualBlock.h"
#include "support/Signals.h"

namespace
{
constexpr int sampleRate = 96000, responseLength = 3 * sampleRate, callLength = 64, longBlock = 2048;
constexpr int farBlock = 4 * longBlock, callsPerFarBlock = farBlock / callLength, farBlocks = 50;

void measureConvolver()
{
    const auto response = support::makeNoise<float> (responseLength, 0.01);
    const auto input = support::makeNoise<float> (callLength);
    std::vector<float> output (callLength);

    Halden::FFTConvolverDualBlock<float, 1> convolver;
    convolver.init (callLength, longBlock, response.data(), responseLength);
    const auto call = [&] { convolver.process (input.data(), output.data(), callLength); };

    const double seconds = bench::measureCpuSeconds (
        [&]
        {
            for (int i = 0; i < farBlocks * callsPerFarBlock; ++i)
                call();
        });

    // The work repeats with the far tail's block, so the median for each place in it leaves out the machine's
    // interruptions.
    std::vector<std::vector<double>> timesByPlace (callsPerFarBlock);
    double slowest = 0;

    for (int block = 0; block < farBlocks; ++block)
        for (auto& times : timesByPlace)
            times.push_back (bench::measureSeconds (call));

    for (auto& times : timesByPlace)
    {
        std::ranges::sort (times);
        slowest = std::max (slowest, times[times.size() / 2]);
    }

    bench::report ("convolver", farBlocks * farBlock / (seconds * sampleRate), "x-real-time");
    bench::report ("convolver-slowest-call", slowest * 1e6, "us");
}

const bench::Benchmark convolver ("convolver", measureConvolver);
} // namespace
