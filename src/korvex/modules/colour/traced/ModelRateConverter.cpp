#include "korvex/modules/colour/traced/ModelRateConverter.h"

#include <algorithm>
#include <cmath>

namespace
{
// The output waits this many samples in its buffer. Stored sessions are aligned with them.
constexpr int outputLead = 10;

/** Fills a new resampler with silence until its output runs ahead of its input, and returns the delay of that. */
int prime (StreamingResampler& resampler)
{
    const int zeros = resampler.inputsRequired();

    for (int i = 0; i < zeros; ++i)
        resampler.push (0);

    return zeros + 1;
}
} // namespace

void ModelRateConverter::reconfigure (const Settings& settings)
{
    const int blockSize = std::max (settings.blockSize, 1);
    outputBuffer.assign (static_cast<std::size_t> (outputLead + blockSize), 0);

    if (settings.modelRate == settings.hostRate)
    {
        toModel.reset();
        toHost.reset();
        modelBuffer.assign (static_cast<std::size_t> (blockSize), 0);
        latency = settings.delayCompensation;
        return;
    }

    // The first block also yields what the priming left over, however short it is.
    const auto modelSize = static_cast<int> (settings.modelRate / settings.hostRate * (blockSize * 1.2 + 2)) + 4;
    const auto hostRate = static_cast<float> (settings.hostRate), modelRate = static_cast<float> (settings.modelRate);

    modelBuffer.assign (static_cast<std::size_t> (modelSize), 0);
    toModel.emplace (hostRate, modelRate, blockSize);
    toHost.emplace (modelRate, hostRate, modelSize);

    const double delayAtModelRate = prime (*toHost) + settings.delayCompensation;
    latency = std::round (settings.hostRate / settings.modelRate * delayAtModelRate) + prime (*toModel) + outputLead;
}

int ModelRateConverter::toModelRate (const double* input, int count)
{
    if (! toModel)
    {
        std::copy_n (input, count, modelBuffer.data());
        return count;
    }

    for (int i = 0; i < count; ++i)
        toModel->push (input[i]);

    return toModel->pull (modelBuffer.data(), static_cast<int> (modelBuffer.size()));
}

void ModelRateConverter::readOutput (double* output, int modelCount, int count)
{
    const double* modelSamples = modelBuffer.data();

    if (! toHost)
    {
        std::copy_n (modelSamples, count, output);
        return;
    }

    for (int i = 0; i < modelCount; ++i)
        toHost->push (modelSamples[i]);

    // Both resamplers were primed to run ahead, so the whole count is always there.
    double* waiting = outputBuffer.data();
    toHost->pull (waiting + outputLead, count);
    std::copy_n (waiting, count, output);
    std::shift_left (waiting, waiting + outputLead + count, count);
}

void ModelRateConverter::clearHistory()
{
    std::ranges::fill (outputBuffer, 0.0);

    if (toModel && toHost)
    {
        toModel->clearHistory();
        toHost->clearHistory();
    }
}
