#include "Benchmark.h"
#include "halden/dsp/spectral/RealTransform.h"
#include "platform/Cpu.h"
#include "support/Signals.h"

namespace
{
// The convolvers' shape: a block of 1024 padded to 2048, forward with its zeros skipped, and back with its overlap.
constexpr int transformSize = 2048, blockSize = transformSize / 2, pairsPerRun = 20000;

/** Nanoseconds for one forward and one inverse transform, with the fastest kernel or the portable one. */
double measurePair (bool portable)
{
    platform::setPortableKernelsOnly (portable);
    Halden::RealTransform<float> fft;
    fft.setSize (transformSize);
    const auto input = support::makeNoise<float> (blockSize);
    std::vector<float> re (blockSize + 1), im (blockSize + 1), output (blockSize), overlap (blockSize);

    const double seconds = bench::measureCpuSeconds (
        [&]
        {
            for (int i = 0; i < pairsPerRun; ++i)
            {
                fft.forwardSplitPadded (input.data(), blockSize, re.data(), im.data());
                fft.inverseSplitOverlapping (output.data(), overlap.data(), overlap.data(), re.data(), im.data());
                bench::keep (output);
            }
        },
        5);

    platform::setPortableKernelsOnly (false);
    return seconds / pairsPerRun * 1e9;
}

const bench::Benchmark transform ("real-transform-2048",
                                  []
                                  {
                                      bench::report ("real-transform-2048.pair", measurePair (false), "ns");
                                      bench::report ("real-transform-2048.pair-portable", measurePair (true), "ns");
                                  });
} // namespace
