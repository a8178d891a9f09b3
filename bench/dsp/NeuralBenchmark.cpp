/*
 * Runs a standard model over one block of noise 200 times, and reports its speed and the resident
 * memory that reading it adds.
 */
#include "Benchmark.h"
#include "ml_lib/runtime/ModelFile.h"
#include "support/ModelDocuments.h"

namespace
{
constexpr std::size_t blockSize = 512, blocks = 200;

void measureModel()
{
    const auto document = support::makeStandardModel();
    const auto input = support::makeNoise (blockSize, 0.3);
    auto output = input;

    // Read after the document and the buffers exist, so that their memory is not counted.
    const auto megabytesBefore = bench::getResidentMegabytes();
    const auto model = readWaveNetModel (document);
    const auto megabytes = bench::getResidentMegabytes() - megabytesBefore;

    const auto seconds = bench::measureCpuSeconds (
        [&]
        {
            for (std::size_t block = 0; block < blocks; ++block)
                model->process (input.data(), output.data(), blockSize, 1, 1, 0);
        });

    // 102400 frames in 0.1 s make 1.024 million a second. The next line counts one multiply-add
    // per weight and frame.
    const auto framesPerSecond = blocks * blockSize / seconds;
    bench::report ("neural", framesPerSecond * (double) document["weights"].size() * 1e-9, "GMAC/s");
    bench::report ("neural-speed", framesPerSecond / model->getSampleRate(), "x-real-time");
    bench::report ("neural-memory", megabytes, "MB");
}

const bench::Benchmark neural ("neural", measureModel);
} // namespace
