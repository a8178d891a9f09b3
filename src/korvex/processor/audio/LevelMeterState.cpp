#include "korvex/processor/audio/LevelMeterState.h"

#include "korvex/processor/audio/ScalingPasses.h"

#include "platform/Cpu.h"

#include <emmintrin.h>

#include <algorithm>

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

KORVEX_INLINE void LevelMeterState::keep (const Levels<Plain>& levels)
{
    // Field by field: the levels have often just been written one by one, and a copy of the whole would wait for them.
    const auto copy = [&levels] (auto& to)
    {
        to.peak = levels.peak;
        to.heldPeak = levels.heldPeak;
        to.envelope = levels.envelope;
        to.meanSquare = levels.meanSquare;
        to.sumOfSquares = levels.sumOfSquares;
        to.sampleCount = levels.sampleCount;
    };

    copy (measured);
    copy (shown);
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

    void finish (int numSamples) { finish (meter, levels, counter, numSamples); }

    /** Leaves the levels in the meter, and shows them. Inlined, so that levels just gathered stay in registers. */
    static KORVEX_INLINE void finish (LevelMeterState& meter, Levels<Plain> levels, std::int64_t counter,
                                      int numSamples)
    {
        // A square can overflow, and would then spoil the display for good.
        if (! std::isfinite (levels.meanSquare))
            levels = {};

        levels.sampleCount += numSamples;
        meter.keep (levels);
        meter.holdCounter = counter;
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
/** The held peak and its counter after a block that every hold outlasts, from the highest of the held peak and the
    samples. While a hold lasts, a held peak only rises, to each sample above all before it, and its counter starts
    again there; the last time is the first sample as high as the highest. */
KORVEX_INLINE void followHold (const float* samples, int numSamples, float highest, std::int64_t holdSamples,
                               float& heldPeak, std::int64_t& counter)
{
    if (! (highest > heldPeak))
    {
        counter -= numSamples;
        return;
    }

    const auto lastRise =
        std::find_if (samples, samples + numSamples, [highest] (float sample) { return std::abs (sample) == highest; })
        - samples;
    heldPeak = highest;
    counter = holdSamples - (numSamples - 1 - lastRise);
}

/** Nothing made beside the meters. */
struct NoOutputs
{
    void scaleFour (int) {}
    void scale (int) {}
    bool isOutside() const { return false; }
};

/** The two outputs that the last two meters read, made four samples or one ahead of them. */
struct NarrowedOutputs
{
    KORVEX_INLINE void scaleFour (int i)
    {
        step.scaleFour (left, i);
        step.scaleFour (right, i);
    }

    KORVEX_INLINE void scale (int i)
    {
        step.scale (left, i);
        step.scale (right, i);
    }

    KORVEX_INLINE bool isOutside() const { return step.isOutside(); }

    const NarrowingPass left, right;
    ScalingStep step;
};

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
//
// The recurrences leave most of the processor's pipes idle: the outputs' passes fill them, each group of samples
// written just before the meters read it. When an output needs mending, the runs are left unfinished.
template <bool holdsInLanes, typename Outputs>
void LevelMeterState::updateFourRuns (std::array<Run, 4>& runs, const std::array<const float*, 4>& samples,
                                      int numSamples, Outputs& outputs)
{
    const auto gather = [&] (auto value)
    { return _mm_setr_ps (value (runs[0]), value (runs[1]), value (runs[2]), value (runs[3])); };
    const auto release = gather ([] (const Run& run) { return run.release; });
    const auto smoothing = gather ([] (const Run& run) { return run.smoothing; });
    const auto holdSamples = gather ([] (const Run& run) { return (float) run.holdSamples; });
    const auto signBits = _mm_set1_ps (-0.0f), zero = _mm_setzero_ps(), one = _mm_set1_ps (1.0f);
    const auto fallFactor = _mm_set1_ps (heldPeakFallFactor);
    const auto ones = _mm_castsi128_ps (_mm_set1_epi32 (-1));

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
            // Three masks that split the lanes, so that the fall, the longest step, is only masked and merged last.
            const auto rises = _mm_cmpgt_ps (level, heldPeak);
            const auto counts = _mm_cmpneq_ps (counter, zero);
            const auto holds = _mm_andnot_ps (rises, counts), falls = _mm_andnot_ps (_mm_or_ps (rises, counts), ones);
            const auto kept = _mm_or_ps (_mm_and_ps (rises, level), _mm_and_ps (holds, heldPeak));
            const auto falling =
                _mm_add_ps (heldPeak, _mm_mul_ps (_mm_mul_ps (_mm_sub_ps (level, heldPeak), fallFactor), release));
            heldPeak = _mm_or_ps (kept, _mm_and_ps (falls, falling));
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
        outputs.scaleFour (i);
        auto first = _mm_loadu_ps (samples[0] + i), second = _mm_loadu_ps (samples[1] + i);
        auto third = _mm_loadu_ps (samples[2] + i), fourth = _mm_loadu_ps (samples[3] + i);
        _MM_TRANSPOSE4_PS (first, second, third, fourth);
        take (first);
        take (second);
        take (third);
        take (fourth);
    }

    for (; i < numSamples; ++i)
    {
        outputs.scale (i);
        take (_mm_setr_ps (samples[0][i], samples[1][i], samples[2][i], samples[3][i]));
    }

    if (outputs.isOutside())
        return;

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
        const auto& run = runs[m];
        Levels<Plain> levels { .peak = lanes[0][m],
                               .heldPeak = run.levels.heldPeak,
                               .envelope = lanes[1][m],
                               .meanSquare = lanes[2][m],
                               .sumOfSquares = lanes[3][m],
                               .sampleCount = run.levels.sampleCount };
        auto counter = run.counter;

        if constexpr (holdsInLanes)
        {
            levels.heldPeak = lanes[4][m];
            counter = (std::int64_t) lanes[5][m];
        }
        else
        {
            followHold (samples[m], numSamples, lanes[4][m], run.holdSamples, levels.heldPeak, counter);
        }

        Run::finish (run.meter, levels, counter, numSamples);
    }
}

template <typename Outputs>
void LevelMeterState::updateFourWith (const std::array<LevelMeterState*, 4>& meters,
                                      const std::array<const float*, 4>& samples, int numSamples, Outputs& outputs)
{
    std::array<Run, 4> runs { Run (*meters[0]), Run (*meters[1]), Run (*meters[2]), Run (*meters[3]) };

    const bool holdsOutlastTheBlock = std::ranges::all_of (
        runs, [numSamples] (const Run& run) { return run.counter >= numSamples && run.holdSamples >= numSamples; });

    if (holdsOutlastTheBlock)
        updateFourRuns<false> (runs, samples, numSamples, outputs);
    else
        updateFourRuns<true> (runs, samples, numSamples, outputs);
}

void LevelMeterState::updateFour (const std::array<LevelMeterState*, 4>& meters,
                                  const std::array<const float*, 4>& samples, int numSamples)
{
    NoOutputs outputs;
    updateFourWith (meters, samples, numSamples, outputs);
}

bool LevelMeterState::updateFourWhileNarrowing (const std::array<LevelMeterState*, 4>& meters,
                                                const std::array<const float*, 2>& inputs, const NarrowingPass& left,
                                                const NarrowingPass& right, float gain, float bound, int numSamples)
{
    NarrowedOutputs outputs { left, right, ScalingStep (gain, bound) };
    updateFourWith (meters, { inputs[0], inputs[1], left.destination, right.destination }, numSamples, outputs);
    return outputs.isOutside();
}

void LevelMeterState::clear()
{
    keep ({ .envelope = measured.envelope });
}

void LevelMeterState::mirror (const LevelMeterState& other)
{
    auto levels = other.measured;
    levels.envelope = measured.envelope;
    keep (levels);
}

void LevelMeterState::takeClearRequests()
{
    // A plain look first: the exchange, which waits for every earlier write of this thread, is paid only on a click.
    if (shouldClearPeak.load (std::memory_order_relaxed) && shouldClearPeak.exchange (false))
        measured.peak = 0.0f;

    if (shouldClearRms.load (std::memory_order_relaxed) && shouldClearRms.exchange (false))
    {
        measured.meanSquare = measured.sumOfSquares = 0.0f;
        measured.sampleCount = 0;
    }
}
