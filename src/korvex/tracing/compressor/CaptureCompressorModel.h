#pragma once

#include "korvex/tracing/Cancellation.h"
#include "korvex/tracing/compressor/CompressorLaws.h"

#include <span>

/** The compressor that a trace describes: a power detector, the static curve, and a gain follower in decibels. It
    starts at rest and carries its state from call to call. Never allocates.
*/
class CaptureCompressorModel
{
public:
    explicit CaptureCompressorModel (const CompressorStaticValues& values);

    /** Must precede the first sample. */
    void setTimes (const CompressorDynamicValues& times, float sampleRate);

    /** Works in place. The gains, when asked for, are in decibels and without the output gain. */
    void process (std::span<const float> input, std::span<float> output, std::span<float> gainsDb = {});

    void applyInChunks (std::span<float> signal, const Cancellation& cancellation = {});

private:
    KneeCurve<float> curve;
    float ratioCoefficient, outputGainDb;
    CaptureBallistics ballistics;
    float ratioFactor = 1;

    float gainDb = 0, power = 0;
};
