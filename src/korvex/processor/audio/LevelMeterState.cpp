#include "korvex/processor/audio/LevelMeterState.h"

#include <emmintrin.h>

#include <algorithm>
#include <optional>

namespace
{
constexpr float heldPeakFallFactor = 3.0f;

float getCoefficient (float timeMs, float sampleRate)
{
    return static_cast<float> (-std::expm1 (-1000.0 / (static_cast<double> (sampleRate) * timeMs)));
}
} // namespace

void LevelMeterState::clearPeak()
{
    shouldClearPeak = true;
    shown.peak = 0.0f;
}

void LevelMeterState::clearRms()
{
    shouldClearRms = true;
    shown.meanSquare = 0.0f;
    shown.sumOfSquares = 0.0f;
    shown.sampleCount = 0;
}

void LevelMeterState::computeCoefficients (float sampleRate)
{
    rmsCoefficient = getCoefficient (rmsTimeMs, sampleRate);
    releaseCoefficient = getCoefficient (releaseTimeMs, sampleRate);
    holdSamples = static_cast<std::int64_t> (holdTimeMs / 1000.0f * sampleRate);
}

/** One meter's levels while a block goes by, held apart from the meter so that they can stay in registers. */
struct LevelMeterState::Run
{
    explicit Run (LevelMeterState& meterToUpdate)
        : meter (meterToUpdate),
          release (meter.releaseCoefficient),
          smoothing (meter.rmsCoefficient),
          holdSamples (meter.holdSamples)
    {
        meter.takeClearRequests();
        levels = meter.measured;
        counter = meter.holdCounter;
    }

    void take (float sample)
    {
        const float level = std::abs (sample);
        const float square = level * level;

        levels.peak = std::max (levels.peak, level);
        levels.sumOfSquares += square;
        levels.meanSquare += (square - levels.meanSquare) * smoothing;
        levels.envelope = std::max (level, levels.envelope + (level - levels.envelope) * release);

        if (level > levels.heldPeak)
        {
            levels.heldPeak = level;
            counter = holdSamples;
        }
        else if (counter != 0)
        {
            --counter;
        }
        else
        {
            levels.heldPeak += (level - levels.heldPeak) * heldPeakFallFactor * release;
        }
    }

    void followHold (const float* samples, int numSamples, float highest);

    void finish (int numSamples)
    {
        // A square can overflow, and would then spoil the display for good.
        if (! std::isfinite (levels.meanSquare))
            levels = {};

        levels.sampleCount += numSamples;
        meter.measured = levels;
        meter.holdCounter = counter;
        meter.publish();
    }

    LevelMeterState& meter;
    const float release, smoothing;
    const std::int64_t holdSamples;
    Levels<Plain> levels;
    std::int64_t counter;
};

void LevelMeterState::update (const float* samples, int numSamples)
{
    Run run (*this);

    for (int i = 0; i < numSamples; ++i)
        run.take (samples[i]);

    run.finish (numSamples);
}

void LevelMeterState::updateBoth (LevelMeterState& first, const float* firstSamples, LevelMeterState& second,
                                  const float* secondSamples, int numSamples)
{
    Run firstRun (first), secondRun (second);

    for (int i = 0; i < numSamples; ++i)
    {
        firstRun.take (firstSamples[i]);
        secondRun.take (secondSamples[i]);
    }

    firstRun.finish (numSamples);
    secondRun.finish (numSamples);
}

/** The held peak and its counter after a block that every hold outlasts, from the highest of the held peak and the
    samples. While a hold lasts, a held peak only rises, to each sample above all before it, and its counter starts
    again there; the last time is the first sample as high as the highest. */
void LevelMeterState::Run::followHold (const float* samples, int numSamples, float highest)
{
    if (! (highest > levels.heldPeak))
    {
        counter -= numSamples;
        return;
    }

    const auto lastRise =
        std::find_if (samples, samples + numSamples, [highest] (float sample) { return std::abs (sample) == highest; })
        - samples;
    levels.heldPeak = highest;
    counter = holdSamples - (numSamples - 1 - lastRise);
}

namespace
{
/** Where the mask is set the first value, elsewhere the second. */
__m128 select (__m128 mask, __m128 ifSet, __m128 otherwise)
{
    return _mm_or_ps (_mm_and_ps (mask, ifSet), _mm_andnot_ps (mask, otherwise));
}
} // namespace

// The four runs' take(), one in each lane: the same operations in single precision, so the same bits. A maximum of
// the form max (a, b), which keeps a unless b is larger, is _mm_max_ps (b, a), NaN included. The hold counters count
// in floats, which hold them exactly.
//
// When every hold outlasts the block, the held peaks leave the lanes and only their running maxima stay
// (followHold); the other operations are far fewer than the held peaks' falls.
template <bool holdsInLanes>
void LevelMeterState::updateFourRuns (std::array<std::optional<Run>, 4>& runs,
                                      const std::array<const float*, 4>& samples, int numSamples)
{
    const auto gather = [&] (auto value)
    { return _mm_setr_ps (value (*runs[0]), value (*runs[1]), value (*runs[2]), value (*runs[3])); };
    const auto release = gather ([] (const Run& run) { return run.release; });
    const auto smoothing = gather ([] (const Run& run) { return run.smoothing; });
    const auto holdSamples = gather ([] (const Run& run) { return (float) run.holdSamples; });
    const auto signBits = _mm_set1_ps (-0.0f), zero = _mm_setzero_ps(), one = _mm_set1_ps (1.0f);
    const auto fallFactor = _mm_set1_ps (heldPeakFallFactor);

    auto peak = gather ([] (const Run& run) { return run.levels.peak; });
    auto envelope = gather ([] (const Run& run) { return run.levels.envelope; });
    auto meanSquare = gather ([] (const Run& run) { return run.levels.meanSquare; });
    auto sumOfSquares = gather ([] (const Run& run) { return run.levels.sumOfSquares; });
    auto heldPeak = gather ([] (const Run& run) { return run.levels.heldPeak; });
    auto counter = gather ([] (const Run& run) { return (float) run.counter; });

    const auto take = [&] (__m128 values)
    {
        const auto level = _mm_andnot_ps (signBits, values);
        const auto square = _mm_mul_ps (level, level);

        peak = _mm_max_ps (level, peak);
        sumOfSquares = _mm_add_ps (sumOfSquares, square);
        meanSquare = _mm_add_ps (meanSquare, _mm_mul_ps (_mm_sub_ps (square, meanSquare), smoothing));
        envelope = _mm_max_ps (_mm_add_ps (envelope, _mm_mul_ps (_mm_sub_ps (level, envelope), release)), level);

        if constexpr (holdsInLanes)
        {
            const auto rises = _mm_cmpgt_ps (level, heldPeak);
            const auto holds = _mm_andnot_ps (rises, _mm_cmpneq_ps (counter, zero));
            const auto falling =
                _mm_add_ps (heldPeak, _mm_mul_ps (_mm_mul_ps (_mm_sub_ps (level, heldPeak), fallFactor), release));
            heldPeak = select (rises, level, select (holds, heldPeak, falling));
            counter = select (rises, holdSamples, select (holds, _mm_sub_ps (counter, one), counter));
        }
        else
        {
            heldPeak = _mm_max_ps (level, heldPeak);
        }
    };

    int i = 0;

    for (; i + 4 <= numSamples; i += 4)
    {
        auto first = _mm_loadu_ps (samples[0] + i), second = _mm_loadu_ps (samples[1] + i);
        auto third = _mm_loadu_ps (samples[2] + i), fourth = _mm_loadu_ps (samples[3] + i);
        _MM_TRANSPOSE4_PS (first, second, third, fourth);
        take (first);
        take (second);
        take (third);
        take (fourth);
    }

    for (; i < numSamples; ++i)
        take (_mm_setr_ps (samples[0][i], samples[1][i], samples[2][i], samples[3][i]));

    alignas (16) float lanes[6][4];

    for (const auto& [values, lane] : { std::pair { peak, lanes[0] },
                                        { envelope, lanes[1] },
                                        { meanSquare, lanes[2] },
                                        { sumOfSquares, lanes[3] },
                                        { heldPeak, lanes[4] },
                                        { counter, lanes[5] } })
        _mm_store_ps (lane, values);

    for (size_t m = 0; m < 4; ++m)
    {
        auto& run = *runs[m];
        run.levels.peak = lanes[0][m];
        run.levels.envelope = lanes[1][m];
        run.levels.meanSquare = lanes[2][m];
        run.levels.sumOfSquares = lanes[3][m];

        if constexpr (holdsInLanes)
        {
            run.levels.heldPeak = lanes[4][m];
            run.counter = (std::int64_t) lanes[5][m];
        }
        else
        {
            run.followHold (samples[m], numSamples, lanes[4][m]);
        }

        run.finish (numSamples);
    }
}

void LevelMeterState::updateFour (const std::array<LevelMeterState*, 4>& meters,
                                  const std::array<const float*, 4>& samples, int numSamples)
{
    std::array<std::optional<Run>, 4> runs;

    for (size_t m = 0; m < 4; ++m)
        runs[m].emplace (*meters[m]);

    const bool holdsOutlastTheBlock = std::ranges::all_of (
        runs, [numSamples] (const auto& run) { return run->counter >= numSamples && run->holdSamples >= numSamples; });

    if (holdsOutlastTheBlock)
        updateFourRuns<false> (runs, samples, numSamples);
    else
        updateFourRuns<true> (runs, samples, numSamples);
}

void LevelMeterState::clear()
{
    measured = { .envelope = measured.envelope };
    publish();
}

void LevelMeterState::mirror (const LevelMeterState& other)
{
    const float envelope = measured.envelope;
    measured = other.measured;
    measured.envelope = envelope;
    publish();
}

void LevelMeterState::takeClearRequests()
{
    if (shouldClearPeak.exchange (false))
        measured.peak = 0.0f;

    if (shouldClearRms.exchange (false))
    {
        measured.meanSquare = measured.sumOfSquares = 0.0f;
        measured.sampleCount = 0;
    }
}

void LevelMeterState::publish()
{
    shown.peak = measured.peak;
    shown.heldPeak = measured.heldPeak;
    shown.envelope = measured.envelope;
    shown.meanSquare = measured.meanSquare;
    shown.sumOfSquares = measured.sumOfSquares;
    shown.sampleCount = measured.sampleCount;
}
