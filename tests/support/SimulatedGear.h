#pragma once

#include "platform/AudioFile.h"
#include "support/Signals.h"

// Devices to capture, written from the textbook and sharing nothing with the product. Each is called once per sample.
namespace support
{
/** Holds the peak for two milliseconds, applies a hard knee, and smooths the gain in decibels. */
class PeakHoldingCompressor
{
public:
    struct Settings
    {
        double thresholdDb = -24, ratio = 4, gainDb = 3, attackMs = 5, releaseMs = 80;
    };

    PeakHoldingCompressor (Settings knobs, double sampleRate)
        : settings (knobs),
          holdLength ((int) (0.002 * sampleRate)),
          attackPole (std::exp (-1000 / (knobs.attackMs * sampleRate))),
          releasePole (std::exp (-1000 / (knobs.releaseMs * sampleRate)))
    {
    }

    double operator() (double input)
    {
        if (++held == holdLength)
        {
            earlierPeak = peak;
            peak = held = 0;
        }

        peak = std::max (peak, std::abs (input));
        const auto overDb = toDecibels (std::max ({ peak, earlierPeak, 1e-9 })) - settings.thresholdDb;
        const auto targetDb = std::max (overDb, 0.0) * (1 - 1 / settings.ratio);
        reductionDb = targetDb + (reductionDb - targetDb) * (targetDb > reductionDb ? attackPole : releasePole);
        return input * fromDecibels (settings.gainDb - reductionDb);
    }

private:
    Settings settings;
    int holdLength, held = 0;
    double attackPole, releasePole;
    double peak = 0, earlierPeak = 0, reductionDb = 0;
};

/** Turns the level down by 10 dB, with a resonant lift at one frequency: a state-variable filter. */
class BellFilter
{
public:
    BellFilter (double centreHz, double liftDb, double sampleRate)
        : g (std::tan (std::numbers::pi * centreHz / sampleRate)),
          lift (fromDecibels (liftDb) - 1)
    {
    }

    double operator() (double input)
    {
        const auto band = (bandState + g * (input - lowState)) / (1 + g * (g + 1));
        const auto low = lowState + g * band;
        bandState = 2 * band - bandState;
        lowState = 2 * low - lowState;
        return fromDecibels (-10) * (input + lift * band);
    }

private:
    double g, lift, bandState = 0, lowState = 0;
};

/** A lopsided soft clipper, which adds even and odd harmonics. */
inline double saturate (double input)
{
    constexpr double drive = 2.5, bias = 0.1;
    return 0.5 * (std::tanh (drive * input + bias) - std::tanh (bias));
}

/** What an interface records of a device: late, with noise near -90 dBFS, and going on for at least the given time. */
template <typename Device>
std::vector<float> recordThrough (Device device, const std::vector<float>& signal, size_t latency,
                                  size_t leastLength = 0)
{
    auto recording = makeNoise<float> (std::max (latency + signal.size(), leastLength), fromDecibels (-85));

    for (size_t i = 0; i < signal.size(); ++i)
        recording[latency + i] += (float) device (signal[i]);

    return recording;
}
} // namespace support
