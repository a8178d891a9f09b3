/*
 * Each sample passes through the detector, the curve and the gain follower, whose state stays in
 * power and gainDb. A signal can therefore be split between calls at any point without changing
 * the result.
 */
#include "korvex/tracing/compressor/CaptureCompressorModel.h"

#include "halden/core/NumericConstants.h"
#include "halden/dsp/Decibels.h"

std::unique_ptr<CaptureCompressorModel> makeDefaultCompressorFit()
{
    return std::make_unique<CaptureCompressorModel>();
}

void CaptureCompressorModel::setCurve (const CompressorStaticValues& values)
{
    curve = { values.threshold, values.knee };
    ratioCoefficient = 1 - 1 / values.ratio;
    outputGainDb = values.outputGain;
}

void CaptureCompressorModel::setTimes (const CompressorDynamicValues& times, float sampleRate)
{
    ballistics = CaptureBallistics::fromTimes (times, sampleRate);
    ratioFactor = times.ratioFactor;
}

void CaptureCompressorModel::process (std::span<const float> input, std::span<float> output, std::span<float> gainsDb)
{
    // A ratio of 4 gives a coefficient of 0.75; with a factor of 1, a level 10 dB above the
    // threshold then aims for a gain of -7.5 dB.
    const float slope = ratioCoefficient * ratioFactor;

    for (std::size_t i = 0; i < input.size(); ++i)
    {
        // The detector must read the input before the output is written, since both may be the
        // same memory.
        power = smoothPower (power, input[i], ballistics.detectorCoefficient);
        const float levelDb = Halden::decibelsPerLog2 * std::log2 (floorPower (power));
        gainDb = ballistics.followGain (gainDb, -slope * curve.getExcessDb (levelDb));
        // The output gain is added only here, so that it never enters the follower's state.
        output[i] = input[i] * Halden::decibelsToGainPerSample (gainDb + outputGainDb);

        if (! gainsDb.empty())
            gainsDb[i] = gainDb;
    }
}

void CaptureCompressorModel::applyInChunks (std::span<float> signal, const Cancellation& cancellation)
{
    constexpr std::size_t chunkSize = 16384;

    for (std::size_t start = 0; start < signal.size(); start += chunkSize)
    {
        cancellation.check();
        const auto chunk = signal.subspan (start, std::min (chunkSize, signal.size() - start));
        process (chunk, chunk);
    }
}
