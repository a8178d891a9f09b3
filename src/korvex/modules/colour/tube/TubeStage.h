#pragma once

#include "halden/core/NumericConstants.h"

#include <optional>

/** The laws of a triode, in volts, amperes and farads. The defaults are the preamp's tube. */
struct TriodeConstants
{
    double gridCurrentCoefficient = Halden::valveStageConstants[0];
    double gridKneeVoltage = Halden::valveStageConstants[1];
    double gridSlopeAboveKnee = Halden::valveStageConstants[2];
    double gridCurrentAtKnee = Halden::valveStageConstants[3];
    double mu = Halden::valveStageConstants[4];
    double transconductanceSlope = Halden::valveStageConstants[5];
    double plateKneeVoltage = Halden::valveStageConstants[6];
    double transconductanceBase = Halden::valveStageConstants[7];
    double voltageOffset = Halden::valveStageConstants[8];
    double gridPlateCapacitance = Halden::valveStageConstants[11];
};

/** The parts around the tube, in volts, ohms and farads. */
struct TubeStageCircuit
{
    double supplyVoltage;
    double gridResistance, plateResistance, cathodeResistance, loadResistance;
    double couplingCapacitance, cathodeCapacitance;
};

/** A common-cathode triode stage, solved sample by sample with trapezoidal capacitors. Never allocates.

    Everything but the tube is linear, so the four nodes reduce to the tube's two port voltages:
    ports = open-circuit voltages - impedances x tube currents. Newton's method solves that pair. While the grid
    draws no current, which is nearly always, one polynomial is left, and one step usually finds its root. */
class TubeStage
{
public:
    struct Voltages
    {
        double grid, plate, cathode, output;
    };

    void init (const TriodeConstants& constants, const TubeStageCircuit& components, double sampleRate);

    /** Sets the voltages at rest, and resets to them. */
    void setOperatingPoint (const Voltages& point);
    void reset();

    /** The circuit carries on from its present state. */
    void setSampleRate (double sampleRate);

    /** From the input voltage to the output voltage. */
    double processSample (double input);
    void processBlock (const double* input, double* output, int count);

    const Voltages& getVoltages() const { return nodes; }

private:
    /** A voltage against the cathode, or a current into it, for each of the tube's ports. */
    struct Ports
    {
        double grid = 0, plate = 0;
    };

    struct Matrix
    {
        Ports operator* (Ports x) const { return { a * x.grid + b * x.plate, c * x.grid + d * x.plate }; }

        double a = 0, b = 0, c = 0, d = 0;
    };

    struct TubeResponse
    {
        Ports current;
        double gridSlope = 0, transconductance = 0, plateSlope = 0;
    };

    /** Its current is conductance x voltage - history. */
    struct Capacitor
    {
        void rest (double voltage) { history = conductance * voltage; }
        void advance (double voltage) { history = 2 * conductance * voltage - history; }
        void setConductance (double newConductance, double voltage);

        double conductance = 0, history = 0;
    };

    TubeResponse evaluateTube (Ports voltage) const;
    std::optional<double> solveWithGridOff (Ports openVoltage);
    Ports solveBothPorts (Ports openVoltage);
    double getDrive (Ports voltage) const { return tube.mu * voltage.grid + (voltage.plate + tube.voltageOffset); }
    double keepOffPole (double plateVoltage, double previous) const;

    TriodeConstants tube;
    TubeStageCircuit circuit {};
    Capacitor gridPlate, coupling, bypass;

    double gridConductance = 0, supplyCurrent = 0, loadShare = 0, outputImpedance = 0, cathodeImpedance = 0;
    double currentPerDrive = 0;
    Matrix nodeImpedance, portImpedance;

    Voltages nodes {}, operatingPoint {};

    // The last solution and its slopes, from which the solvers guess the next.
    Ports ports, lastOpenVoltage;
    Matrix inverseJacobian;
    double driveRoot = 0, rootPerGridVolt = 0;
};
