#pragma once

/** Straight between two slightly unequal knees, then hyperbolas that approach -1 and +1. */
struct TapeSaturationCurve
{
    double processSample (double input) const
    {
        const double u = inputGain * input;
        const double shaped = u > positiveKnee    ? bend (u, positiveKnee)
                              : u < -negativeKnee ? -bend (-u, negativeKnee)
                                                  : u;
        return outputGain * shaped + offset;
    }

    void process (const double* input, double* output, int count) const
    {
        for (int i = 0; i < count; ++i)
            output[i] = processSample (input[i]);
    }

    /** Meets the straight part at the knee in value and slope. */
    static double bend (double u, double knee) { return (u - knee * knee) / (u + (1 - 2 * knee)); }

    double inputGain = 1, outputGain = 1, offset = 0;
    double positiveKnee = 0.8, negativeKnee = 0.805;
};
