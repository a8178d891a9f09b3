#include "korvex/tracing/model/ModelDocument.h"

#include "korvex/tracing/matching/ReferenceRendering.h"
#include "ml_lib/runtime/ModelDelay.h"
#include "ml_lib/runtime/ModelFile.h"
#include "ml_lib/runtime/WaveNetModel.h"

#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

namespace
{
// The delays that a model could have learnt.
constexpr int earliestDelay = -64, latestDelay = 192;

// How far either side of the best whole shift the correlation is interpolated, and how finely.
constexpr int interpolationReach = 16;
constexpr int fractionSteps = 100;

// The all-pass that delays by the part of a sample is cut where its response has died away below single precision.
constexpr std::size_t allPassLength = 32;

/** Where the model plays the tone, and the part of the recording that it is compared with. */
struct Comparison
{
    std::vector<float> played;
    std::span<const float> recorded;
    std::size_t start = 0;

    const float* playedAt (int shift) const { return played.data() + static_cast<std::ptrdiff_t> (start) + shift; }
};

/** The shift of the model's output that leaves the least error against the recording, or none to compare. */
std::optional<int> findBestShift (const Comparison& comparison)
{
    std::optional<int> best;
    double leastError = std::numeric_limits<double>::infinity();

    for (int shift = earliestDelay; shift <= latestDelay; ++shift)
    {
        if (static_cast<std::ptrdiff_t> (comparison.start) + shift < 0)
            continue;

        const float* shifted = comparison.playedAt (shift);
        double error = 0;

        for (std::size_t i = 0; i < comparison.recorded.size(); ++i)
        {
            const double difference = static_cast<double> (shifted[i]) - comparison.recorded[i];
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

double correlate (const float* played, std::span<const float> recorded)
{
    double sum = 0;

    for (std::size_t i = 0; i < recorded.size(); ++i)
        sum += static_cast<double> (played[i]) * recorded[i];

    return sum;
}

/** The part of a sample, from -1 to 1, that the model's output is late beyond a whole shift: where the correlation
    with the recording, interpolated between whole shifts as a band-limited signal, is largest. A shifted signal keeps
    its energy, so this is also where the error is least. */
double findFractionOfShift (const Comparison& comparison, int wholeShift)
{
    std::vector<double> correlations;

    for (int offset = -interpolationReach; offset <= interpolationReach; ++offset)
    {
        const bool inside = static_cast<std::ptrdiff_t> (comparison.start) + wholeShift + offset >= 0;
        correlations.push_back (inside ? correlate (comparison.playedAt (wholeShift + offset), comparison.recorded)
                                       : 0.0);
    }

    const auto interpolate = [&correlations] (double fraction)
    {
        double sum = 0;

        for (int offset = -interpolationReach; offset <= interpolationReach; ++offset)
        {
            const double distance = fraction - offset;
            const double window = 0.5 + 0.5 * std::cos (std::numbers::pi * distance / (interpolationReach + 1));
            const double sinc =
                distance == 0 ? 1 : std::sin (std::numbers::pi * distance) / (std::numbers::pi * distance);
            sum += correlations[static_cast<std::size_t> (offset + interpolationReach)] * window * sinc;
        }

        return sum;
    };

    double best = 0, largest = interpolate (0);

    for (int step = -fractionSteps; step <= fractionSteps; ++step)
    {
        const double fraction = static_cast<double> (step) / fractionSteps;

        if (const double value = interpolate (fraction); value > largest)
        {
            largest = value;
            best = fraction;
        }
    }

    return best;
}

/** Delays the model's output convolution by a part of a sample from 0.5 to 1.5, with a first-order all-pass, whose
    gain is one at every frequency and whose delay is that part at low and middle frequencies. */
void delayPostImpulseResponse (nlohmann::json& model, double delay)
{
    const auto size = model.at ("config").at ("post_ir_size").get<std::size_t>();
    auto& weights = model.at ("weights");
    const auto first = weights.size() - size;

    const double coefficient = (1 - delay) / (1 + delay);
    std::array<double, allPassLength> response {};
    response[0] = coefficient;

    for (std::size_t tap = 1; tap < allPassLength; ++tap)
        response[tap] = tap == 1 ? 1 - coefficient * coefficient : -coefficient * response[tap - 1];

    std::vector<double> taps (size);

    for (std::size_t i = 0; i < size; ++i)
        taps[i] = weights[first + i].get<double>();

    for (std::size_t i = 0; i < size; ++i)
    {
        double sum = 0;

        for (std::size_t tap = 0; tap < std::min (allPassLength, i + 1); ++tap)
            sum += response[tap] * taps[i - tap];

        weights[first + i] = static_cast<float> (sum);
    }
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

    // A network's delay changes a little with the level and the kind of sound, so all of the tone has its say.
    const auto available = std::min (toneSamples.size(), recorded.size() - std::min (recorded.size(), recordingStart));
    const auto length = available - std::min (available, toneStart + latestDelay);

    const auto compare = [&]
    {
        const auto blocks = (toneStart + length + latestDelay + interpolationReach) / WaveNetModel::fixedBlockSize + 1;
        CaptureAudio played { { toneSamples }, tone.sampleRate, tone.bitDepth };
        played.samples[0].resize (blocks * WaveNetModel::fixedBlockSize);
        renderThroughModel (played, model.document, cancellation);
        return Comparison { std::move (played.samples[0]), std::span (recorded).subspan (recordingStart, length),
                            toneStart };
    };

    std::optional<int> delay;

    if (length > 0)
    {
        auto comparison = compare();
        delay = findBestShift (comparison);

        // A trained network is seldom late by a whole number of samples, and the chain makes up only for whole ones.
        // The rest goes into the output convolution, which was made for what the network left undone.
        if (delay && model.document.at ("config").contains ("post_ir_size"))
        {
            const double late = *delay + findFractionOfShift (comparison, *delay);
            const double part = std::ceil (late) - late;
            delayPostImpulseResponse (model.document, part < 0.5 ? part + 1 : part);
            delay = findBestShift (compare());
        }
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
