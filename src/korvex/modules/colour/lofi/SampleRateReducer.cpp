/*
 * Resamples in place by holding values, with an integer counter that carries the timing across
 * blocks.
 */
#include "korvex/modules/colour/lofi/SampleRateReducer.h"

#include <cmath>
#include <numeric>

void SampleRateReducer::process (double* samples, int count)
{
    if (count <= 0)
        return;

    const auto target = static_cast<int> (targetRate);

    // The counter's unit depends on the divisor, so its old value means nothing at a new target.
    if (target != lastTarget)
        counter = 0;

    lastTarget = target;

    if (target == clockRate)
    {
        lastInput = samples[count - 1];
        return;
    }

    const int divisor = std::gcd (clockRate, target);
    const int down = target / divisor, up = clockRate / divisor;

    for (int i = 0; i < count; ++i)
    {
        const double input = samples[i];

        // A new value falls between the last input and this one, counter / down of the way along.
        // At 22050, down is 1 and up is 2, so once started every second sample is taken.
        if (counter <= down)
        {
            heldOutput = (input - lastInput) / down * counter + lastInput;
            counter += up;
        }

        counter -= down;
        lastInput = input;
        samples[i] = heldOutput;
    }
}

void SampleRateReducer::resetIfNotFinite()
{
    if (! std::isfinite (lastInput + heldOutput))
        lastInput = heldOutput = 0;
}
