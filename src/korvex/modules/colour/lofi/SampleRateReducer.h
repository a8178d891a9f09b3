#pragma once

/** Takes a new value `targetRate` times in 44100 samples and holds it in between. That clock does not follow the real
    sample rate: stored presets rely on the sound. */
class SampleRateReducer
{
public:
    static constexpr int clockRate = 44100;

    void process (double* samples, int count);
    void resetIfNotFinite();

    float targetRate = clockRate;

private:
    int lastTarget = 0, counter = 0;
    double lastInput = 0, heldOutput = 0;
};
