/*
 * Eases the limits of a level range towards a target, one step for each call of advance(). The
 * owner sets a target and then calls advance() for as long as isGliding() is true.
 */
#include "ui/analyser/spectrum/GlidingRange.h"

#include <utility>

namespace
{
constexpr float toleranceDb = 0.01f;

bool areClose (const DecibelRange& a, const DecibelRange& b)
{
    return std::abs (a.minimum - b.minimum) <= toleranceDb && std::abs (a.maximum - b.maximum) <= toleranceDb
           && std::abs (a.step - b.step) <= toleranceDb;
}
} // namespace

void GlidingRange::setTarget (const DecibelRange& range)
{
    if (! std::exchange (isInitialised, true))
    {
        current = target = range;
        gridStep = range.step;
    }

    if (areClose (range, target))
        return;

    if (! isGliding())
        start = current;

    target = range;
    stepsLeft = numSteps;
}

void GlidingRange::advance()
{
    if (! isGliding())
        return;

    // The first of ten calls leaves 9 steps, so progress is 0.1 and a minimum going from -18 to -6
    // becomes -16.8.
    const float progress = 1.0f - (float) --stepsLeft / numSteps;
    current.minimum = std::lerp (start.minimum, target.minimum, progress);
    current.maximum = std::lerp (start.maximum, target.maximum, progress);
    gridStep = target.step;

    // Copies the step too, which the lines above leave alone.
    if (! isGliding())
        current = target;
}
