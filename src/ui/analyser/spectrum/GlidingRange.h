#pragma once

#include "ui/analyser/spectrum/SpectrumAxes.h"

/** A level range that moves to each new value in a few steps. Only the first value is taken at once. */
class GlidingRange
{
public:
    static constexpr int numSteps = 10;

    /** A value close to the present target changes nothing. A glide that is under way keeps its start. */
    void setTarget (const DecibelRange&);
    void advance();

    bool isGliding() const { return stepsLeft > 0; }

    /** Its step is the old one until the glide ends. */
    const DecibelRange& getCurrent() const { return current; }

    /** The current limits, with the target's step from the glide's first move on. */
    DecibelRange getGrid() const { return { current.minimum, current.maximum, gridStep }; }

private:
    DecibelRange current { -18.0f, 18.0f, 3.0f }, start = current, target = current;
    float gridStep = current.step;
    int stepsLeft = 0;
    bool isInitialised = false;
};
