#include "korvex/tracing/model/ModelDocument.h"

#include "korvex/tracing/matching/ReferenceRendering.h"
#include "ml_lib/runtime/ModelDelay.h"
#include "ml_lib/runtime/ModelFile.h"
#include "ml_lib/runtime/WaveNetModel.h"

#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <optional>

namespace
{
// Enough of the tone to hear every kind of sound in it, and the delays a model could have learnt.
constexpr std::size_t comparedSamples = 4 * modelTrainingRate;
constexpr int earliestDelay = -64, latestDelay = 192;

/** The shift of the model's output that leaves the least error against the recording, or none to compare. */
std::optional<int> findBestShift (const std::vector<float>& played, std::span<const float> recording, std::size_t start,
                                  std::size_t length)
{
    std::optional<int> best;
    double leastError = std::numeric_limits<double>::infinity();

    for (int shift = earliestDelay; shift <= latestDelay; ++shift)
    {
        if (static_cast<std::ptrdiff_t> (start) + shift < 0)
            continue;

        const float* shifted = played.data() + static_cast<std::ptrdiff_t> (start) + shift;
        double error = 0;

        for (std::size_t i = 0; i < length; ++i)
        {
            const double difference = static_cast<double> (shifted[i]) - recording[i];
            error += difference * difference;
        }

        if (error < leastError)
        {
            leastError = error;
            best = shift;
        }
    }

    return best;
}
} // namespace

void addDelayCompensation (TrainedModel& model, const CaptureAudio& tone, const CaptureAudio& recording,
                           const Cancellation& cancellation)
{
    // The training left the recording a little late, and the model learnt that along with the device's own delay.
    // Only the first is the model's to make up for; a probe's peak would count the device's delay too.
    const auto toneStart = static_cast<std::size_t> (std::max (model.toneOnset, 0));
    const auto recordingStart = static_cast<std::size_t> (std::max (model.recordingOnset, 0));
    const auto& toneSamples = tone.samples.at (0);
    const auto& recorded = recording.samples.at (0);

    const auto available = std::min (toneSamples.size(), recorded.size() - std::min (recorded.size(), recordingStart));
    const auto length = std::min (comparedSamples, available - std::min (available, toneStart + latestDelay));

    std::optional<int> delay;

    if (length > 0)
    {
        const auto blocks = (toneStart + length + latestDelay) / WaveNetModel::fixedBlockSize + 1;
        CaptureAudio played { { toneSamples }, tone.sampleRate, tone.bitDepth };
        played.samples[0].resize (blocks * WaveNetModel::fixedBlockSize);
        renderThroughModel (played, model.document, cancellation);
        delay =
            findBestShift (played.samples[0], std::span (recorded).subspan (recordingStart, length), toneStart, length);
    }

    if (! delay)
        delay = measureModelDelay (*readWaveNetModel (model.document), 12);

    model.document["delay_compensation"] = *delay;
}

void addPostImpulseResponse (nlohmann::json& model, std::span<const float> taps)
{
    auto& config = model.at ("config");
    auto& weights = model.at ("weights");
    jassert (! config.contains ("post_ir_size"));

    config["post_ir_size"] = taps.size();

    for (const float tap : taps)
        weights.push_back (tap);
}
