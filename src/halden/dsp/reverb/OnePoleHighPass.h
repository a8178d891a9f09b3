/*
 * Passes changes of the input and lets a constant level die away, with the last input and output
 * kept from one call to the next.
 */
#pragma once

#include <numbers>

/** The discrete form of a resistor-capacitor high-pass. */
class OnePoleHighPass
{
public:
    OnePoleHighPass (float cutOffHz, float sampleRate) : cutOff (cutOffHz) { setSampleRate (sampleRate); }

    /* 700 Hz at a rate of 44100 gives about 0.909. */
    void setSampleRate (float rate) { coefficient = 1 / (2 * std::numbers::pi_v<float> / rate * cutOff + 1); }
    void reset() { previousInput = previousOutput = 0; }

    float processSample (float input)
    {
        previousOutput = (input - previousInput + previousOutput) * coefficient;
        previousInput = input;
        return previousOutput;
    }

private:
    float cutOff, coefficient = 1, previousInput = 0, previousOutput = 0;
};
