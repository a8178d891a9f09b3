#pragma once

#include "korvex/modules/colour/traced/StreamingResampler.h"

#include <optional>

/** Carries blocks to a model's sample rate and back. At equal rates it only copies. Only reconfigure allocates. */
class ModelRateConverter
{
public:
    struct Settings
    {
        double hostRate = 48000, modelRate = 48000;
        int blockSize = 512;
        double delayCompensation = 0; // the model's own delay, at its rate
    };

    explicit ModelRateConverter (const Settings& settings) { reconfigure (settings); }

    /** Starts again from silence. */
    void reconfigure (const Settings& settings);

    /** In host samples, the model's own delay included. */
    double getLatency() const { return latency; }

    /** Takes up to a block of host samples, and returns how many the model buffer now holds. */
    int toModelRate (const double* input, int count);
    double* getModelBuffer() { return modelBuffer.data(); }

    /** Carries the model buffer back, and writes `count` host samples. */
    void readOutput (double* output, int modelCount, int count);

    /** Silences what is buffered, and keeps the timing. */
    void clearHistory();

private:
    std::optional<StreamingResampler> toModel, toHost;
    std::vector<double> modelBuffer, outputBuffer;
    double latency = 0;
};
