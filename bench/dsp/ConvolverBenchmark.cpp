#include "Benchmark.h"
#include "halden/dsp/convolution/FFTConvolverDualBlock.h"
#include "support/Signals.h"

#include <array>
#include <string>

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

constexpr int modelKernelLength = 4096, modelSeconds = 2, modelRuns = 100;

/** The delay's model stage at 96 kHz: one response of 4096 taps for each side, whose head takes the prepared calls
    whole, side after side. In CPU ms for each second of stereo. */
void measureModelStage (int call)
{
    using Convolver = Halden::FFTConvolverDualBlock<float, 1>;
    std::array<Convolver, 2> sides;
    std::vector<std::vector<float>> inputs, outputs (2, std::vector<float> ((size_t) call));

    for (unsigned side = 0; side < 2; ++side)
    {
        const auto response = support::makeNoise<float> (modelKernelLength, 0.01, 3 + side);
        sides[side].init (call, Convolver::defaultTailBlockSize, response.data(), modelKernelLength);
        inputs.push_back (support::makeNoise<float> ((size_t) call, 0.5, 5 + side));
    }

    // The least of many short runs, since the machine's busy spells outlast one.
    const int calls = modelSeconds * sampleRate / call;
    const double seconds = bench::measureCpuSeconds (
        [&]
        {
            for (int i = 0; i < calls; ++i)
                for (unsigned side = 0; side < 2; ++side)
                    sides[side].process (inputs[side].data(), outputs[side].data(), call);
        },
        modelRuns);

    const auto name = "convolver-delay-model" + (call == 1024 ? std::string() : "-" + std::to_string (call));
    bench::report (name, seconds / modelSeconds * 1e3, "ms/s");
}

const bench::Benchmark convolver ("convolver", measureConvolver);
const bench::Benchmark modelStage ("convolver-delay-model", [] { measureModelStage (1024); });
const bench::Benchmark modelStageInShortCalls ("convolver-delay-model-256", [] { measureModelStage (256); });
} // namespace
