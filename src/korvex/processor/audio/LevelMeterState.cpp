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

namespace
{
/** Where the mask is set the first value, elsewhere the second. */
__m128 select (__m128 mask, __m128 ifSet, __m128 otherwise)
{
    return _mm_or_ps (_mm_and_ps (mask, ifSet), _mm_andnot_ps (mask, otherwise));
}

float lane (__m128 values, int index)
{
    alignas (16) float lanes[4];
    _mm_store_ps (lanes, values);
    return lanes[index];
}
} // namespace

// The four runs' take(), one in each lane: the same operations in single precision, so the same bits. A maximum of
// the form max (a, b), which keeps a unless b is larger, is _mm_max_ps (b, a), NaN included. The hold counters count
// in floats, which hold them exactly.
void LevelMeterState::updateFour (const std::array<LevelMeterState*, 4>& meters,
                                  const std::array<const float*, 4>& samples, int numSamples)
{
    std::array<std::optional<Run>, 4> runs;

    for (size_t m = 0; m < 4; ++m)
        runs[m].emplace (*meters[m]);

    const auto gather = [&] (auto value)
    { return _mm_setr_ps (value (*runs[0]), value (*runs[1]), value (*runs[2]), value (*runs[3])); };
    const auto release = gather ([] (const Run& run) { return run.release; });
    const auto fallFactor = _mm_set1_ps (heldPeakFallFactor);
    const auto smoothing = gather ([] (const Run& run) { return run.smoothing; });
    const auto holdSamples = gather ([] (const Run& run) { return (float) run.holdSamples; });
    const auto signBits = _mm_set1_ps (-0.0f), zero = _mm_setzero_ps(), one = _mm_set1_ps (1.0f);

    auto peak = gather ([] (const Run& run) { return run.levels.peak; });
    auto heldPeak = gather ([] (const Run& run) { return run.levels.heldPeak; });
    auto envelope = gather ([] (const Run& run) { return run.levels.envelope; });
    auto meanSquare = gather ([] (const Run& run) { return run.levels.meanSquare; });
    auto sumOfSquares = gather ([] (const Run& run) { return run.levels.sumOfSquares; });
    auto counter = gather ([] (const Run& run) { return (float) run.counter; });

    for (int i = 0; i < numSamples; ++i)
    {
        const auto level =
            _mm_andnot_ps (signBits, _mm_setr_ps (samples[0][i], samples[1][i], samples[2][i], samples[3][i]));
        const auto square = _mm_mul_ps (level, level);

        peak = _mm_max_ps (level, peak);
        sumOfSquares = _mm_add_ps (sumOfSquares, square);
        meanSquare = _mm_add_ps (meanSquare, _mm_mul_ps (_mm_sub_ps (square, meanSquare), smoothing));
        envelope = _mm_max_ps (_mm_add_ps (envelope, _mm_mul_ps (_mm_sub_ps (level, envelope), release)), level);

        const auto rises = _mm_cmpgt_ps (level, heldPeak);
        const auto holds = _mm_andnot_ps (rises, _mm_cmpneq_ps (counter, zero));
        const auto falling =
            _mm_add_ps (heldPeak, _mm_mul_ps (_mm_mul_ps (_mm_sub_ps (level, heldPeak), fallFactor), release));
        heldPeak = select (rises, level, select (holds, heldPeak, falling));
        counter = select (rises, holdSamples, select (holds, _mm_sub_ps (counter, one), counter));
    }

    for (int m = 0; m < 4; ++m)
    {
        auto& run = *runs[(size_t) m];
        run.levels.peak = lane (peak, m);
        run.levels.heldPeak = lane (heldPeak, m);
        run.levels.envelope = lane (envelope, m);
        run.levels.meanSquare = lane (meanSquare, m);
        run.levels.sumOfSquares = lane (sumOfSquares, m);
        run.counter = (std::int64_t) lane (counter, m);
        run.finish (numSamples);
    }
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
