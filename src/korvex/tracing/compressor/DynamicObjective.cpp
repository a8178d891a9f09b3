/*
 * Scores compressor candidates by simulating up to sixteen side by side over the dynamic test
 * signal and summing their squared errors at the recording's peaks. The constructor prepares what
 * all candidates share. Each call of evaluate fills a Batch of its own, one candidate to a lane,
 * and picks the simulation that suits the processor. Short runs of samples then pass through
 * detection, gain following, amplification and filtering, in that order, as each stage overwrites
 * one buffer for the next.
 */
#include "korvex/tracing/compressor/DynamicObjective.h"

#include "halden/dsp/Decibels.h"
#include "korvex/tracing/compressor/FastDecibels.h"

#include <algorithm>
#include <array>

namespace
{
using Scene = DynamicObjective::Scene;
constexpr auto numLanes = DynamicObjective::batchSize;

template <typename Value>
using Lanes = std::array<Value, numLanes>;

// Fixed, whereas the recording was filtered at the frequency of the capture settings.
constexpr double simulationFilterHz = 960;

/** The compressors and band-passes of one batch. Every step is a loop over the lanes, which becomes vector code. */
class Batch
{
public:
    void setCandidate (std::size_t lane, const CaptureBallistics& ballistics, float slope)
    {
        attackShares[lane] = ballistics.attackShare;
        releaseShares[lane] = ballistics.releaseShare;
        attackSlews[lane] = ballistics.attackSlewDb;
        releaseSlews[lane] = ballistics.releaseSlewDb;
        detectorCoefficients[lane] = ballistics.detectorCoefficient;
        // The gain falls as the excess rises, so the slope is negated once here. A ratio of 4 with
        // a ratio factor of 1 gives a slope of 0.75, and an excess of 8 dB then aims at a gain of
        // -6 dB.
        negativeSlopes[lane] = -slope;
    }

    // Expects a batch whose state is still zero, since it starts at the first sample, and peak
    // indices in ascending order, since it never goes back. Samples after the last peak are not
    // simulated.
    KORVEX_INLINE Lanes<double> simulate (const Scene& scene)
    {
        const bool smooths = std::ranges::any_of (detectorCoefficients, [] (float value) { return value < 1; });
        Lanes<double> costs {};
        std::size_t start = 0;

        for (const auto peakIndex : scene.dataset.peakIndices)
        {
            while (start <= peakIndex)
            {
                // A run ends at the peak at the latest, so that outputs then holds the peak's own
                // sample. Peaks at 99 and 299 give runs of 100, then 128 and 72 samples.
                const auto length = std::min (runLength, peakIndex + 1 - start);
                const std::span input (scene.dataset.dynamicSignal.data() + start, length);

                if (smooths)
                    detect (input, scene.curve);
                else
                    shareExcesses ({ scene.unsmoothedExcessDb.data() + start, length });

                follow (length);
                amplify (input);
                filter (length, scene.bandPass);
                start += length;
            }

            const float recorded = std::abs (scene.dataset.dynamicSegment[peakIndex]);

            for (std::size_t lane = 0; lane < numLanes; ++lane)
            {
                // The output gain is a constant factor, so it is applied only here, at the peaks
                // that count, and not to every sample.
                const double difference = std::abs (outputs[lane]) * scene.outputGain - recorded;
                costs[lane] += difference * difference;
            }
        }

        return costs;
    }

private:
    // Each stage takes a run of samples before the next begins, so that its few constants stay in registers.
    static constexpr std::size_t runLength = 128;

    KORVEX_INLINE void detect (std::span<const float> input, KneeCurve<float> curve)
    {
        for (std::size_t i = 0; i < input.size(); ++i)
        {
            const float sample = input[i];

            KORVEX_INDEPENDENT_ITERATIONS
            for (std::size_t lane = 0; lane < numLanes; ++lane)
            {
                powers[lane] = smoothPower (powers[lane], sample, detectorCoefficients[lane]);
                // Silence can leave a power of zero, which fromPower does not take, so floorPower
                // has to come in between.
                run[i][lane] = curve.getExcessDb (FastDecibels::fromPower (floorPower (powers[lane])));
            }
        }
    }

    KORVEX_INLINE void shareExcesses (std::span<const float> excessesDb)
    {
        for (std::size_t i = 0; i < excessesDb.size(); ++i)
        {
            const float excessDb = excessesDb[i];

            KORVEX_INDEPENDENT_ITERATIONS
            for (std::size_t lane = 0; lane < numLanes; ++lane)
                run[i][lane] = excessDb;
        }
    }

    KORVEX_INLINE void follow (std::size_t length)
    {
        for (std::size_t i = 0; i < length; ++i)
        {
            KORVEX_INDEPENDENT_ITERATIONS
            for (std::size_t lane = 0; lane < numLanes; ++lane)
            {
                const CaptureBallistics ballistics { attackShares[lane], releaseShares[lane], attackSlews[lane],
                                                     releaseSlews[lane] };
                // Each gain builds on that of the sample before, so the samples must go in order;
                // only the lanes are independent of each other.
                gainsDb[lane] = ballistics.followGain (gainsDb[lane], negativeSlopes[lane] * run[i][lane]);
                run[i][lane] = gainsDb[lane];
            }
        }
    }

    KORVEX_INLINE void amplify (std::span<const float> input)
    {
        for (std::size_t i = 0; i < input.size(); ++i)
        {
            const float sample = input[i];

            KORVEX_INDEPENDENT_ITERATIONS
            for (std::size_t lane = 0; lane < numLanes; ++lane)
                run[i][lane] = sample * FastDecibels::toGain (run[i][lane]);
        }
    }

    KORVEX_INLINE void filter (std::size_t length, ToneBandPass bandPass)
    {
        for (std::size_t i = 0; i < length; ++i)
        {
            KORVEX_INDEPENDENT_ITERATIONS
            for (std::size_t lane = 0; lane < numLanes; ++lane)
            {
                float sample = run[i][lane];

                for (std::size_t section = 0; section < ToneBandPass::numSections; ++section)
                    sample = bandPass.processSection (sample, w1[section][lane], w2[section][lane]);

                outputs[lane] = sample;
            }
        }
    }

    alignas (32) Lanes<float> attackShares {}, releaseShares {}, attackSlews {}, releaseSlews {};
    Lanes<float> detectorCoefficients {}, negativeSlopes {};

    // Carried from run to run and from peak to peak. They start from silence at a gain of 0 dB, so
    // a Batch serves for one simulation.
    Lanes<float> powers {}, gainsDb {}, outputs {};
    std::array<Lanes<float>, ToneBandPass::numSections> w1 {}, w2 {};

    /** In turn the excesses, the gains and the output of the samples at hand. */
    std::array<Lanes<float>, runLength> run {};
};

Lanes<double> simulatePortably (Batch& batch, const Scene& scene)
{
    return batch.simulate (scene);
}

// May be called only where the processor has AVX2; evaluate asks before it chooses.
KORVEX_TARGET_AVX2 Lanes<double> simulateWithAvx2 (Batch& batch, const Scene& scene)
{
    return batch.simulate (scene);
}
} // namespace

DynamicObjective::DynamicObjective (const TracingDataset& analysedRecording, const CompressorStaticValues& values)
    : scene { .dataset = analysedRecording,
              .curve = { values.threshold, values.knee },
              .bandPass = { simulationFilterHz, analysedRecording.props.sampleRate },
              .outputGain = Halden::decibelsToGain (values.outputGain),
              .unsmoothedExcessDb = {} },
      ratioCoefficient (1 - 1 / values.ratio)
{
    // These depend on the threshold and the knee but on no candidate, so the logarithms are taken
    // once instead of in every evaluation.
    for (const float sample : analysedRecording.dynamicSignal)
    {
        const float levelDb = Halden::powerToDecibels (floorPower (sample * sample));
        scene.unsmoothedExcessDb.push_back (scene.curve.getExcessDb (levelDb));
    }
}

void DynamicObjective::evaluate (std::span<const CompressorDynamicValues> candidates, std::span<double> costs) const
{
    Batch batch;

    for (std::size_t lane = 0; lane < numLanes; ++lane)
    {
        // Lanes left over repeat the last candidate: with three, lanes 3 to 15 all hold candidate
        // 2, and their costs are dropped. There must be at least one, as size() - 1 would wrap
        // round for none.
        const auto& candidate = candidates[std::min (lane, candidates.size() - 1)];
        const auto ballistics = CaptureBallistics::fromTimes (candidate, scene.dataset.props.sampleRate);
        batch.setCandidate (lane, ballistics, ratioCoefficient * candidate.ratioFactor);
    }

    const auto laneCosts = platform::hasAvx2() ? simulateWithAvx2 (batch, scene) : simulatePortably (batch, scene);
    std::copy_n (laneCosts.begin(), candidates.size(), costs.begin());
}
