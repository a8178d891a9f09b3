#pragma once

#include "korvex/tracing/analysis/ToneBandPass.h"
#include "korvex/tracing/analysis/TracingDataset.h"
#include "korvex/tracing/compressor/CompressorLaws.h"

/** How far a compressor's answer to the dynamic part lies from the recorded one: the sum of the squared differences
    between their band-passed peaks.

    It runs CaptureCompressorModel's steps for a batch of candidates at once, one in each vector lane. Any number of
    threads may evaluate at the same time. The dataset must outlive it.
*/
class DynamicObjective
{
public:
    static constexpr std::size_t batchSize = 16;

    DynamicObjective (const TracingDataset& analysedRecording, const CompressorStaticValues& values);

    /** Takes from one candidate up to batchSize, at the cost of batchSize. */
    void evaluate (std::span<const CompressorDynamicValues> candidates, std::span<double> costs) const;

    /** What every candidate's simulation reads. */
    struct Scene
    {
        const TracingDataset& dataset;
        KneeCurve<float> curve;
        ToneBandPass bandPass;
        float outputGain;

        /** Without smoothing, every candidate's detector gives these same excesses. */
        std::vector<float> unsmoothedExcessDb;
    };

private:
    Scene scene;
    float ratioCoefficient;
};
