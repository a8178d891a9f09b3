#include "halden/dsp/delay/StretchPlan.h"

namespace Halden
{
StretchPlan::StretchPlan (std::vector<DelayLine<float>>& linesToPlan,
                          std::array<LowFrequencyOscillator*, 2> modulatorsToPlan, int modulationSpan)
    : lines (linesToPlan),
      modulators (modulatorsToPlan),
      span (modulationSpan)
{
}

template <int sides>
auto StretchPlan::planBlock (int n) -> Block
{
    // A shape holds for a shorter stretch where it holds for the longest, and the modulators' range and the lines stay
    // through the block.
    const int longest = std::min (n, stretchLength);

    if (const auto stillAges = findStillAges<sides> (longest))
    {
        skipModulators<sides> (n);
        return { Shape::stillInRuns, *stillAges, false };
    }

    // Modulators in step give both sides the same values, and the same ages where the lines have the same delay.
    const bool inStep = sides == 2 && *modulators[1] == *modulators[0] && lines[1].getDelay() == lines[0].getDelay();

    // The stretch's own inputs must not overwrite what its oldest taps read.
    bool fits = areRepeatsFromBefore<sides> (longest);

    for (std::size_t side = 0; side < sides; ++side)
        fits = fits && longest + findOldestTapAge (side) < lines[side].getRingSize();

    return { fits ? Shape::movingInRuns : Shape::sampleBySample, {}, inStep };
}

template <int sides>
auto StretchPlan::planStretch (const Block& block, int count, std::array<Values, 2>& values,
                               std::array<TapAges, 2>& ages) -> Stretch
{
    if (block.shape == Shape::stillInRuns)
        return { Shape::stillInRuns, block.stillAges, {}, {} };

    auto& first = *modulators[0];
    first.render (values[0].data(), count);
    const Stretch moving { block.shape, {}, { values[0].data(), values[block.inStep ? 0 : 1].data() }, {} };

    if (block.inStep)
        *modulators[1] = first;
    else if (sides == 2)
        modulators[1]->render (values[1].data(), count);

    if (block.shape == Shape::movingInRuns)
        return moving;

    for (std::size_t side = 0; side < (block.inStep ? 1 : sides); ++side)
        DelayTaps::placeTaps (moving.values[side], lines[side].getDelay(), span, ages[side].wholes.data(),
                              ages[side].weights.data(), count);

    return { block.shape, {}, moving.values, { &ages[0], &ages[block.inStep ? 0 : 1] } };
}

template <int sides>
std::optional<std::array<int, 2>> StretchPlan::findStillAges (int count) const
{
    std::array<int, 2> stillAges {};

    if (! areRepeatsFromBefore<sides> (count))
        return std::nullopt;

    for (std::size_t side = 0; side < sides; ++side)
    {
        const auto still = findWholeStillAge (side, count);

        if (! still)
            return std::nullopt;

        stillAges[side] = *still;
    }

    return stillAges;
}

template <int sides>
bool StretchPlan::areRepeatsFromBefore (int count) const
{
    // The repeats are read where they lie while the stretch's inputs are written: they must not overlap.
    const int delay = lines[0].getDelay();
    bool fromBefore = count <= delay;

    for (std::size_t side = 0; side < sides; ++side)
        fromBefore = fromBefore && count + delay <= lines[side].getRingSize();

    return fromBefore;
}

template <int sides>
void StretchPlan::skipModulators (int count)
{
    // Modulators in step stay in step: the second takes the first's phase.
    auto &first = *modulators[0], &second = *modulators[1];
    const bool inStep = sides == 2 && second == first;
    first.skip (count);

    if (inStep)
        second = first;
    else if (sides == 2)
        second.skip (count);
}

std::optional<int> StretchPlan::findWholeStillAge (std::size_t side, int count) const
{
    const auto& modulator = *modulators[side];

    if (! modulator.isFlat())
        return std::nullopt;

    const double age = DelayTaps::findTapAge (modulator.getOffset(), lines[side].getDelay(), span);
    const int whole = static_cast<int> (age);

    // The stretch's own inputs must not overwrite what its taps read.
    return count + whole < lines[side].getRingSize() && age == whole ? std::optional (whole) : std::nullopt;
}

int StretchPlan::findOldestTapAge (std::size_t side) const
{
    // The ages fall as the values rise, and stay below the delay unless its values go below 0.
    const double delay = lines[side].getDelay();
    return static_cast<int> (std::max (delay, DelayTaps::findTapAge (modulators[side]->getLeast(), delay, span)));
}

template StretchPlan::Block StretchPlan::planBlock<1> (int);
template StretchPlan::Block StretchPlan::planBlock<2> (int);
template StretchPlan::Stretch StretchPlan::planStretch<1> (const Block&, int, std::array<Values, 2>&,
                                                           std::array<TapAges, 2>&);
template StretchPlan::Stretch StretchPlan::planStretch<2> (const Block&, int, std::array<Values, 2>&,
                                                           std::array<TapAges, 2>&);
} // namespace Halden
