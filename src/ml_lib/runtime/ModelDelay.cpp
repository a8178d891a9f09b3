#include "ml_lib/runtime/ModelDelay.h"

#include "ml_lib/runtime/WaveNetModel.h"

#include <numbers>

namespace
{
constexpr auto blockSize = WaveNetModel::fixedBlockSize;
constexpr double pulseHz = 1000;
constexpr double pulseAmplitude = 0.015848931924611134; // -36 dB
constexpr float levelDb = -60;

// The gains fade in, and the biases cause a thump far louder than the pulse: three blocks at 48 kHz outlast both.
constexpr std::size_t leastSettlingBlocks = 3;
constexpr double settlingSeconds = 0.25;
} // namespace

int measureModelDelay (WaveNetModel& model, std::size_t blocks)
{
    const double rate = model.getSampleRate();
    const auto settlingBlocks = static_cast<std::size_t> (std::ceil (settlingSeconds * rate / blockSize));
    const auto pulseStart = std::max (leastSettlingBlocks, settlingBlocks) * blockSize;
    const auto halfCycle = static_cast<int> (rate / (2 * pulseHz));

    std::vector<float> signal (pulseStart + blocks * blockSize);
    float* pulse = signal.data() + pulseStart;

    // The second half-cycle is weaker, which leaves one clear peak.
    for (int i = 0; i < 2 * halfCycle; ++i)
    {
        const double amplitude = i < halfCycle ? pulseAmplitude : pulseAmplitude / 4;
        pulse[i] = static_cast<float> (amplitude * std::sin (i * 2 * std::numbers::pi * pulseHz / rate));
    }

    for (std::size_t start = 0; start < signal.size(); start += blockSize)
        model.processFixedBlock (&signal[start], nullptr, &signal[start], 1, 1, levelDb);

    const auto isQuieter = [] (float a, float b) { return std::abs (a) < std::abs (b); };
    const float* peak = std::max_element (pulse, pulse + blocks * blockSize, isQuieter);
    return static_cast<int> (peak - pulse) - halfCycle / 2;
}
