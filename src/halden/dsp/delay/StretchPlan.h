#pragma once

#include "halden/dsp/delay/DelayLine.h"
#include "halden/dsp/delay/DelayTaps.h"
#include "halden/dsp/delay/LowFrequencyOscillator.h"

#include <array>
#include <optional>
#include <vector>

namespace Halden
{
/** How the ping-pong delay's stretches go through its lines, chosen once for a block, from the lines and the
    modulators of the first sides: the ways give the same samples as each other. Where a stretch is no longer than the
    delay, its repeats come from before it: the lines take it in runs, and its taps are read off the rings in runs, at
    a whole age that stays (stillInRuns) or at the ages that the modulation gives (movingInRuns). A shorter delay feeds
    back within the stretch, which then pushes and taps sample by sample (sampleBySample). Sides whose modulators are
    in step share their values. */
class StretchPlan
{
public:
    static constexpr int stretchLength = DelayTaps::longestStretch;

    /** The modulator values of a stretch on one side. */
    using Values = std::array<float, stretchLength>;

    /** The taps of a stretch on one side, each age taken apart as the lines' interpolated reads take it: its whole
        part, and the weight of the older sample. */
    struct TapAges
    {
        std::array<int, stretchLength> wholes;
        std::array<float, stretchLength> weights;
    };

    enum class Shape
    {
        stillInRuns,
        movingInRuns,
        sampleBySample
    };

    /** The shape of every stretch of a block. */
    struct Block
    {
        Shape shape;
        std::array<int, 2> stillAges; // for stillInRuns
        bool inStep;                  // whether the sides share their values
    };

    struct Stretch
    {
        Shape shape;
        std::array<int, 2> stillAges;          // for stillInRuns
        std::array<const float*, 2> values;    // for movingInRuns, of each side: the same for sides in step
        std::array<const TapAges*, 2> tapAges; // for sampleBySample, of each side
    };

    /** The lines and the modulators of both sides, and how far, in samples, the modulation can shorten the delay. */
    StretchPlan (std::vector<DelayLine<float>>& lines, std::array<LowFrequencyOscillator*, 2> modulators, int span);

    /** The shape of the stretches of a block of n samples. Where they stay at whole ages, the modulators move on for
        the whole block at once. */
    template <int sides>
    Block planBlock (int n);

    /** The next count samples of the block: moves the modulators on, and gives their values or the ages of their taps,
        unless they stay at whole ages. */
    template <int sides>
    Stretch planStretch (const Block& block, int count, std::array<Values, 2>& values, std::array<TapAges, 2>& ages);

private:
    /** The whole ages at which the sides' taps stay through count samples whose repeats come from before them. */
    template <int sides>
    std::optional<std::array<int, 2>> findStillAges (int count) const;

    /** Whether a stretch's repeats come from before it, where they lie apart from its inputs in each ring. */
    template <int sides>
    bool areRepeatsFromBefore (int count) const;

    template <int sides>
    void skipModulators (int count);

    /** The whole age of a side's taps through a stretch that can go in runs, or none. */
    std::optional<int> findWholeStillAge (std::size_t side, int count) const;

    /** The whole part of the oldest age that a side's modulator's values can give. */
    int findOldestTapAge (std::size_t side) const;

    std::vector<DelayLine<float>>& lines;
    std::array<LowFrequencyOscillator*, 2> modulators;
    int span;
};
} // namespace Halden
