#pragma once

/** A sine oscillator by Bhaskara's approximation, which never leaves ±amplitude. */
class TapeLfo
{
public:
    void setSampleRate (double sampleRate) { period = 1 / sampleRate; }

    /** The value at the present phase; then the phase advances. */
    double next()
    {
        const bool secondHalf = phase > halfTurn;
        const double angle = secondHalf ? phase - halfTurn : phase;
        const double arch = angle * (halfTurn - angle);

        // Warble can push a slow rate below zero, so the phase wraps both ways.
        phase += frequency * fullTurn * period;

        if (phase > fullTurn)
            phase -= fullTurn;
        else if (phase < 0)
            phase += fullTurn;

        return (secondHalf ? -amplitude : amplitude) * 16 * arch / (5 * halfTurn * halfTurn - 4 * arch);
    }

    float frequency = 0, amplitude = 0;

private:
    static constexpr double halfTurn = 3.14159265, fullTurn = 6.2831853;

    double period = 0, phase = 0;
};
