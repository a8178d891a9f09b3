#include "korvex/modules/colour/tube/TubeStage.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int mostSteps = 100;

// A Newton step leaves an error of about its square times the curvature, so a last step of this many volts ends far
// below a microvolt.
constexpr double lastNewtonStep = 2e-5;

// A Halley step leaves about its cube. This one is relative to the root.
constexpr double lastHalleyStep = 3e-3;
constexpr int mostHalleySteps = 4;

// With the tube pulled out the grid rises by less than this, so above it the grid is sure to conduct.
constexpr double highestQuietGridVoltage = 1;
} // namespace

void TubeStage::Capacitor::setConductance (double newConductance, double voltage)
{
    history += (newConductance - conductance) * voltage;
    conductance = newConductance;
}

void TubeStage::init (const TriodeConstants& constants, const TubeStageCircuit& components, double sampleRate)
{
    tube = constants;
    circuit = components;
    setSampleRate (sampleRate);
    setOperatingPoint ({ 0, 300, 2, 0 });
}

void TubeStage::setOperatingPoint (const Voltages& point)
{
    operatingPoint = point;
    reset();
}

void TubeStage::reset()
{
    nodes = operatingPoint;
    gridPlate.rest (nodes.grid - nodes.plate);
    coupling.rest (nodes.plate - nodes.output);
    bypass.rest (nodes.cathode);

    ports = { nodes.grid - nodes.cathode, nodes.plate - nodes.cathode };
    lastOpenVoltage = {};
    inverseJacobian = {};
    driveRoot = std::sqrt (std::max (0.0, getDrive (ports)));
    rootPerGridVolt = 0;
}

void TubeStage::setSampleRate (double sampleRate)
{
    gridPlate.setConductance (2 * sampleRate * tube.gridPlateCapacitance, nodes.grid - nodes.plate);
    coupling.setConductance (2 * sampleRate * circuit.couplingCapacitance, nodes.plate - nodes.output);
    bypass.setConductance (2 * sampleRate * circuit.cathodeCapacitance, nodes.cathode);

    gridConductance = 1 / circuit.gridResistance;
    supplyCurrent = circuit.supplyVoltage / circuit.plateResistance;
    cathodeImpedance = 1 / (bypass.conductance + 1 / circuit.cathodeResistance);
    outputImpedance = 1 / (coupling.conductance + 1 / circuit.loadResistance);
    loadShare = outputImpedance / circuit.loadResistance;

    // The inverse of the grid and plate nodes' conductance matrix, with the output branch folded into the plate.
    const double across = gridPlate.conductance;
    const double atGrid = gridConductance + across;
    const double atPlate = 1 / circuit.plateResistance + loadShare * coupling.conductance + across;
    const double determinant = atGrid * atPlate - across * across;
    nodeImpedance = { atPlate / determinant, across / determinant, across / determinant, atGrid / determinant };

    portImpedance = { nodeImpedance.a + cathodeImpedance, nodeImpedance.b + cathodeImpedance,
                      nodeImpedance.c + cathodeImpedance, nodeImpedance.d + cathodeImpedance };
    currentPerDrive = 1 / (tube.mu * portImpedance.b + portImpedance.d);
}

inline TubeStage::TubeResponse TubeStage::evaluateTube (Ports voltage) const
{
    TubeResponse response;

    if (voltage.grid >= tube.gridKneeVoltage)
    {
        response.current.grid =
            tube.gridSlopeAboveKnee * (voltage.grid - tube.gridKneeVoltage) + tube.gridCurrentAtKnee;
        response.gridSlope = tube.gridSlopeAboveKnee;
    }
    else if (voltage.grid > 0)
    {
        response.current.grid = tube.gridCurrentCoefficient * voltage.grid * voltage.grid;
        response.gridSlope = 2 * tube.gridCurrentCoefficient * voltage.grid;
    }

    const double drive = getDrive (voltage);

    if (drive > 0)
    {
        // Plate current = perveance x drive^1.5 x knee. The root comes last, as it takes longest to arrive.
        const double root = std::sqrt (drive);
        const double perveance = tube.transconductanceSlope * voltage.grid + tube.transconductanceBase;
        const double toPole = 1 / (voltage.plate + tube.plateKneeVoltage);
        const double knee = voltage.plate * toPole;
        const double kneeSlope = tube.plateKneeVoltage * toPole * toPole;

        response.current.plate = perveance * drive * knee * root;
        response.transconductance = (1.5 * tube.mu * perveance + tube.transconductanceSlope * drive) * knee * root;
        response.plateSlope = (1.5 * perveance * knee + perveance * drive * kneeSlope) * root;
    }

    return response;
}

// The plate law has a pole just below 0 V, with a false solution behind it. A step towards it stops at 0 V, and
// from there goes half way at most.
inline double TubeStage::keepOffPole (double plateVoltage, double previous) const
{
    if (plateVoltage >= 0) [[likely]]
        return plateVoltage;

    return previous > 0 ? 0 : std::max (plateVoltage, (previous - tube.plateKneeVoltage) / 2);
}

// With r the square root of the drive, the plate current I, the plate voltage V and the perveance A are all linear in
// r², and the plate law reads V A r³ - I (V + knee) = 0. Gives I, or nothing where the general solver is needed.
inline std::optional<double> TubeStage::solveWithGridOff (Ports open)
{
    if (open.grid > highestQuietGridVoltage)
        return std::nullopt;

    const double openDrive = getDrive (open);

    if (openDrive <= 0 && open.grid <= 0)
        return 0.0;

    // Each quantity is x0 + x1 r².
    const double i0 = openDrive * currentPerDrive, i1 = -currentPerDrive;
    const double v0 = open.plate - portImpedance.d * i0, v1 = -portImpedance.d * i1;
    const double g0 = open.grid - portImpedance.b * i0, g1 = -portImpedance.b * i1;
    const double a0 = tube.transconductanceSlope * g0 + tube.transconductanceBase, a1 = tube.transconductanceSlope * g1;
    const double k0 = v0 + tube.plateKneeVoltage;

    const double c7 = v1 * a1, c5 = v0 * a1 + v1 * a0, c3 = v0 * a0;
    const double c4 = -i1 * v1, c2 = -(i0 * v1 + i1 * k0), c0 = -i0 * k0;

    double r = driveRoot + rootPerGridVolt * (open.grid - lastOpenVoltage.grid);

    for (int steps = 0; steps < mostHalleySteps; ++steps)
    {
        const double r2 = r * r, r3 = r2 * r, r4 = r2 * r2;
        const double value = (c0 + c2 * r2) + (c3 + c4 * r) * r3 + (c5 + c7 * r2) * r2 * r3;
        const double slope = (2 * c2 + 3 * c3 * r) * r + (4 * c4 + 5 * c5 * r + 7 * c7 * r3) * r3;
        const double halfBend = (c2 + 3 * c3 * r) + (6 * c4 + 10 * c5 * r) * r2 + 21 * c7 * r * r4;
        const double inverseSlope = slope / (slope * slope - value * halfBend);
        r -= value * inverseSlope;

        // Judged by Newton's step, as Halley's is also short where the polynomial is flat.
        if (std::abs (value) < lastHalleyStep * r * slope)
        {
            const double drive = r * r;
            const Ports solution { g0 + g1 * drive, v0 + v1 * drive };

            if (solution.grid > 0 || solution.plate <= 0 || slope <= 0)
                break;

            ports = solution;
            lastOpenVoltage = open;
            driveRoot = r;
            rootPerGridVolt =
                (tube.mu * currentPerDrive - tube.transconductanceSlope * r3) * solution.plate * inverseSlope;
            return i0 + i1 * drive;
        }
    }

    return std::nullopt;
}

TubeStage::Ports TubeStage::solveBothPorts (Ports open)
{
    const auto z = portImpedance;
    const auto change =
        inverseJacobian * Ports { open.grid - lastOpenVoltage.grid, open.plate - lastOpenVoltage.plate };
    Ports v { ports.grid + change.grid, keepOffPole (ports.plate + change.plate, ports.plate) };

    for (int steps = 1;; ++steps)
    {
        const auto [current, gridSlope, transconductance, plateSlope] = evaluateTube (v);
        const auto drop = z * current;
        const Ports residual { v.grid - open.grid + drop.grid, v.plate - open.plate + drop.plate };

        const Matrix j { 1 + z.a * gridSlope + z.b * transconductance, z.b * plateSlope,
                         z.c * gridSlope + z.d * transconductance, 1 + z.d * plateSlope };
        const double scale = 1 / (j.a * j.d - j.b * j.c);
        const auto scaledStep = Matrix { j.d, -j.b, -j.c, j.a } * residual;
        const Ports step { scaledStep.grid * scale, scaledStep.plate * scale };

        v = { v.grid - step.grid, keepOffPole (v.plate - step.plate, v.plate) };

        const bool stillMoving = std::abs (step.plate) > lastNewtonStep || std::abs (step.grid) > lastNewtonStep;

        if (! stillMoving || steps == mostSteps)
        {
            ports = v;
            driveRoot = std::sqrt (std::max (0.0, getDrive (v)));
            lastOpenVoltage = open;
            inverseJacobian = { j.d * scale, -j.b * scale, -j.c * scale, j.a * scale };

            return { current.grid - gridSlope * step.grid,
                     current.plate - transconductance * step.grid - plateSlope * step.plate };
        }
    }
}

double TubeStage::processSample (double input)
{
    // The node voltages as they would be with the tube pulled out.
    const auto open = nodeImpedance
                      * Ports { input * gridConductance + gridPlate.history,
                                supplyCurrent + loadShare * coupling.history - gridPlate.history };
    const double openCathode = cathodeImpedance * bypass.history;

    const Ports openPorts { open.grid - openCathode, open.plate - openCathode };
    const auto plateCurrent = solveWithGridOff (openPorts);
    const auto current = plateCurrent ? Ports { 0, *plateCurrent } : solveBothPorts (openPorts);
    const auto drop = nodeImpedance * current;

    nodes.grid = open.grid - drop.grid;
    nodes.plate = open.plate - drop.plate;
    nodes.cathode = openCathode + cathodeImpedance * (current.grid + current.plate);
    nodes.output = outputImpedance * (coupling.conductance * nodes.plate - coupling.history);

    gridPlate.advance (nodes.grid - nodes.plate);
    coupling.advance (nodes.plate - nodes.output);
    bypass.advance (nodes.cathode);
    return nodes.output;
}

void TubeStage::processBlock (const double* input, double* output, int count)
{
    for (int i = 0; i < count; ++i)
        output[i] = processSample (input[i]);
}
