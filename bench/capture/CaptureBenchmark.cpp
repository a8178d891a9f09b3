#include "Benchmark.h"
#include "support/CaptureBench.h"

using namespace support;

namespace
{
// Even, and so a whole number of samples at the model's rate: the chain cannot take off half a sample.
constexpr size_t latency = 778;

constexpr int limitMs = 12 * 60 * 60 * 1000;

/** Captures a device from the whole test signal at its own rate, as a user would, and reports how long that takes. */
template <typename Device>
void capture (CaptureBench& bench, const std::string& name, TraceMode mode, Device device)
{
    const auto signal = bench.makeTestSignal (testSignalFileRate);
    const auto file = bench.writeRecording ({ recordThrough (device, signal, latency) }, testSignalFileRate);

    juce::String error;
    const auto seconds = bench::measureSeconds ([&] { error = bench.trace (mode, file, false, limitMs); });

    if (error.isNotEmpty())
        throw std::runtime_error (error.toStdString());

    bench::report (name, seconds, "s");
}

/** Ten seconds that the test signal does not hold: notes with overtones over a little noise, each at its own level. */
std::vector<float> makeUnheardAudio()
{
    constexpr size_t noteLength = CaptureBench::playbackRate / 4;
    auto audio = makeNoise<float> (40 * noteLength, 0.01, 99);
    std::mt19937 random (99);

    for (size_t start = 0; start < audio.size(); start += noteLength)
    {
        const auto hz = 110 * std::exp2 ((double) (random() % 36) / 12);
        const auto amplitude = fromDecibels (-6.0 - (double) (random() % 20));

        for (const double overtone : { 1, 2, 3, 5, 8 })
        {
            const auto partial = makeSine (hz * overtone, CaptureBench::playbackRate, noteLength, amplitude / overtone);

            for (size_t i = 0; i < noteLength; ++i)
                audio[start + i] += (float) (partial[i] * std::sin (std::numbers::pi * (double) i / noteLength));
        }
    }

    return audio;
}

/** The energy of the difference over that of the target, after the first second. */
double getErrorToSignalRatio (const std::vector<float>& output, const std::vector<float>& target)
{
    double error = 0, energy = 0;

    for (size_t i = CaptureBench::playbackRate; i < target.size(); ++i)
    {
        error += std::pow (output[i] - target[i], 2);
        energy += std::pow (target[i], 2);
    }

    return error / energy;
}

void measureCompressorCapture()
{
    CaptureBench bench;
    capture (bench, "capture-compressor", TraceMode::compressor, PeakHoldingCompressor ({}, testSignalFileRate));
}

void measureModelCapture()
{
    CaptureBench bench;
    capture (bench, "capture-model", TraceMode::individualModel, saturate);

    const auto audio = makeUnheardAudio();
    const auto target = recordThrough (saturate, audio, 0);
    bench::report ("capture-model.error-to-signal", 100 * getErrorToSignalRatio (bench.play (audio), target), "%");
}

const bench::Benchmark compressorCapture ("capture-compressor", measureCompressorCapture);
const bench::Benchmark modelCapture ("capture-model", measureModelCapture);
} // namespace
