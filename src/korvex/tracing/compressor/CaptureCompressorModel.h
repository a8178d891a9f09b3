#pragma once

#include "korvex/tracing/Cancellation.h"
#include "korvex/tracing/compressor/CompressorLaws.h"

#include <memory>
#include <span>

/** The compressor that a trace describes: a power detector, the static curve, and a gain follower in decibels. It
    starts at rest and carries its state from call to call. Never allocates.
*/
class CaptureCompressorModel
{
public:
    /** Both must precede the first sample. */
    void setCurve (const CompressorStaticValues& values);
    void setTimes (const CompressorDynamicValues& times, float sampleRate);

    /** Works in place. The gains, when asked for, are in decibels and without the output gain. */
    void process (std::span<const float> input, std::span<float> output, std::span<float> gainsDb = {});

    void applyInChunks (std::span<float> signal, const Cancellation& cancellation = {});

private:
    KneeCurve<float> curve { 0, 0 };
    float ratioCoefficient = 0, outputGainDb = 0;
    CaptureBallistics ballistics;
    float ratioFactor = 1;

    float gainDb = 0, power = 0;
};

/** A model at rest, which changes nothing until it is given its curve and times. */
std::unique_ptr<CaptureCompressorModel> makeDefaultCompressorFit();
