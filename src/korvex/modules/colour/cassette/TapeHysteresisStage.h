#pragma once

#include <array>

/** Tape saturation: the Jiles-Atherton model of magnetic hysteresis, integrated per sample. Never allocates. */
class TapeHysteresisStage
{
public:
    void setSampleRate (double sampleRate);

    /** Call after changing drive, width or saturation. */
    void updateCoefficients();

    void process (double* samples, int count);

    /** The rate at which the magnetisation changes under a field and the field's own rate of change. */
    double hysteresisDerivative (double magnetisation, double field, double fieldSlope) const;

    void resetIfNotFinite();
    void clear() { state = {}; }

    float saturation = 0, drive = 0, width = 0;

private:
    struct State
    {
        double input = 0;
        std::array<double, 2> highPassed {};
        double fieldSlope = 0, magnetisation = 0;
    };

    State state;
    double period = 0, highPassCoefficient = 0;
    double reversibility = 0, fullMagnetisation = 0, inverseShape = 0, makeUpGain = 0;
};
