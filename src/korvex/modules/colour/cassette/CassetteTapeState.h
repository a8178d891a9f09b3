#pragma once

#include "korvex/modules/colour/cassette/TapeLfo.h"
#include "korvex/modules/colour/cassette/TapeNoiseGenerator.h"

/** Wow and flutter: two swinging delays in series, each at least one sample long. Never allocates. */
class CassetteTapeState
{
public:
    struct Swing
    {
        float depthMs = 0, rateHz = 0;
    };

    explicit CassetteTapeState (std::uint32_t seed = std::random_device {}()) : noise (seed) {}

    void setSampleRate (double sampleRate);
    void process (double* samples, int count);
    void resetIfNotFinite();

    /** Empties both delays; the swings go on where they are. */
    void clear();

    Swing wow, flutter;

    /** Lets the rate of the wow wander. */
    bool warble = false;

private:
    struct SwingingDelay
    {
        double process (double input, Swing swing, double samplesPerMs);

        static constexpr unsigned size = 4096; // the deepest swing, 1 ms, at any sample rate

        TapeLfo oscillator;
        std::array<double, size> memory {};
        unsigned writeIndex = 0;
    };

    double samplesPerMs = 0;
    SwingingDelay wowDelay, flutterDelay;
    TapeNoiseGenerator noise;
};
