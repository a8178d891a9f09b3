#pragma once

/** What the static fit finds. All but the ratio are in decibels; a negative ratio turns the curve downwards. */
struct CompressorStaticValues
{
    float threshold = 0, ratio = 0, knee = 0, outputGain = 0;
};

/** What the dynamic fit finds. Times are in milliseconds: an "Ff" time is how long the gain takes for 10 dB at a
    constant slew, an "Fb" time the time constant of its proportional part, and tau that of the detector (0 for none).
*/
struct CompressorDynamicValues
{
    float attackFb = 0, releaseFb = 0, attackFf = 0, releaseFf = 0, tau = 0;

    /** Steepens the curve, since a detector that does not hold peaks reads a tone as softer than the static fit did. */
    float ratioFactor = 0;

    float fitSampleRate = 0;
};

/** A traced compressor. */
struct CompressorFitValues : CompressorStaticValues, CompressorDynamicValues
{
};
