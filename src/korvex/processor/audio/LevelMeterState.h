#pragma once

#include "halden/core/RelaxedAtomic.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>

struct NarrowingPass;

/** The levels of one channel, all linear. The audio thread measures them; any thread may read and clear them. */
class LevelMeterState
{
public:
    static constexpr float holdTimeMs = 1000.0f;
    static constexpr float releaseTimeMs = 300.0f;
    static constexpr float rmsTimeMs = 300.0f;

    LevelMeterState() { computeCoefficients (44100.0f); }

    /** The largest sample since the last clear. */
    float getPeak() const { return shown.peak; }

    /** Rises at once, holds, and then falls three times as fast as the envelope. */
    float getHeldPeak() const { return shown.heldPeak; }

    /** Rises at once and falls by the release time. */
    float getEnvelope() const { return shown.envelope; }

    float getMeanSquare() const { return shown.meanSquare; }
    float getRms() const { return std::sqrt (getMeanSquare()); }

    /** Both since the last clear. */
    float getSumOfSquares() const { return shown.sumOfSquares; }
    std::int64_t getSampleCount() const { return shown.sampleCount; }

    /** For a click on a display. */
    void clearPeak();
    void clearRms();

    // The rest is for the audio thread, or while it stands still.
    void computeCoefficients (float sampleRate);
    void update (const float* samples, int numSamples);

    /** The same as update on each, and faster: the two meters' levels move side by side. */
    static void updateBoth (LevelMeterState& first, const float* firstSamples, LevelMeterState& second,
                            const float* secondSamples, int numSamples);

    /** The same as update on each of four, and faster still: their levels move in the lanes of one vector. */
    static void updateFour (const std::array<LevelMeterState*, 4>& meters, const std::array<const float*, 4>& samples,
                            int numSamples);

    /** updateFour, where the last two meters read the outputs that two passes make as the meters go, each scaled by
        the gain, so that the passes run in the shadow of the meters' recurrences. True when some output lay outside the
        bound or was not a number: then the meters are left as they were, to be updated once the outputs are mended. */
    [[nodiscard]] static bool updateFourWhileNarrowing (const std::array<LevelMeterState*, 4>& meters,
                                                        const std::array<const float*, 2>& inputs,
                                                        const NarrowingPass& left, const NarrowingPass& right,
                                                        float gain, float bound, int numSamples);

    /** Clears everything but the envelope. */
    void clear();

    /** Takes over everything but the envelope. */
    void mirror (const LevelMeterState& other);

private:
    struct Run;

    template <template <typename> typename Holder>
    struct Levels
    {
        Holder<float> peak {}, heldPeak {}, envelope {}, meanSquare {}, sumOfSquares {};
        Holder<std::int64_t> sampleCount {};
    };

    template <typename Value>
    using Plain = Value;

    template <typename Outputs>
    static void updateFourWith (const std::array<LevelMeterState*, 4>& meters,
                                const std::array<const float*, 4>& samples, int numSamples, Outputs& outputs);

    template <bool holdsInLanes, typename Outputs>
    static void updateFourRuns (std::array<Run, 4>& runs, const std::array<const float*, 4>& samples, int numSamples,
                                Outputs& outputs);

    void takeClearRequests();
    /** Takes the levels as measured, and shows them. */
    void keep (const Levels<Plain>& levels);

    Levels<Plain> measured;
    Levels<Halden::RelaxedAtomic> shown;
    std::atomic<bool> shouldClearPeak { false }, shouldClearRms { false };

    float rmsCoefficient = 0.0f, releaseCoefficient = 0.0f;
    std::int64_t holdSamples = 0, holdCounter = 0;
};

/** The input is measured after its gain, the output after its gain and phase. */
struct LevelMeters
{
    std::array<LevelMeterState*, 4> getAll() { return { &inputLeft, &inputRight, &outputLeft, &outputRight }; }

    LevelMeterState inputLeft, inputRight, outputLeft, outputRight;
};
