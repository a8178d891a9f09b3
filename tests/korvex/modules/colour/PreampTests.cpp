/*
 * Checks the tube stage against the equations of its circuit and the whole preamp by its gains.
 * CurrentBalance takes the node voltages the stage has solved, works out the current in every part
 * by itself and reports what fails to add up. The preamp tests then measure the tube and tape
 * paths alone and together, followed by saturation and the return to rest.
 */
#include "korvex/modules/colour/TubeAndTapePreampModel.h"
#include "korvex/modules/colour/tube/PreampCircuits.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

namespace
{
using Preamp = Halden::TubeAndTapePreampModel;

/** Kirchhoff's current law at the four nodes, straight from the circuit diagram. */
class CurrentBalance
{
public:
    explicit CurrentBalance (const PreampCircuit& circuit) : parts (circuit.components), last (circuit.operatingPoint)
    {
    }

    /** The largest current, in amperes, that is missing at any node. */
    double advance (double input, const TubeStage::Voltages& v, double rate)
    {
        const double vgk = v.grid - v.cathode, vpk = v.plate - v.cathode;
        // The grid draws nothing up to 0 V, then grows with the square. From 5 V on it follows the
        // tangent: both forms give 25 there, with a slope of 10.
        const double grid = 2.152147111422227e-4 * (vgk <= 0 ? 0 : vgk < 5 ? vgk * vgk : 10 * vgk - 25);
        const double drive = std::max (0.0, 79.334984 * vgk + vpk + 14.645);
        const double plate = vpk * (2.202666576e-7 * vgk + 1.6743249e-6) * std::pow (drive, 1.5) / (vpk + 0.42);

        // The trapezoidal rule gives a capacitor's new current from the voltage change and its
        // previous current. So advance must see every sample once and in order, and last may
        // change only after all three capacitors are done.
        gridPlate = 2 * rate * 2.4e-12 * ((v.grid - last.grid) - (v.plate - last.plate)) - gridPlate;
        coupling =
            2 * rate * parts.couplingCapacitance * ((v.plate - last.plate) - (v.output - last.output)) - coupling;
        bypass = 2 * rate * parts.cathodeCapacitance * (v.cathode - last.cathode) - bypass;
        last = v;

        // One ampere is far above the limit of the test, so landing on this solution fails it.
        if (drive > 0 && vpk <= -0.42)
            return 1; // the false solution behind the pole of the plate law

        return support::getPeak (std::array { (input - v.grid) / parts.gridResistance - grid - gridPlate,
                                              (180 - v.plate) / parts.plateResistance - plate - coupling + gridPlate,
                                              bypass + v.cathode / parts.cathodeResistance - plate - grid,
                                              coupling - v.output / parts.loadResistance });
    }

private:
    TubeStageCircuit parts;
    TubeStage::Voltages last;
    double gridPlate = 0, coupling = 0, bypass = 0;
};

std::vector<double> play (Preamp& preamp, std::vector<double> signal)
{
    preamp.processMono (signal.data(), signal.data(), (int) signal.size());
    return signal;
}

TEST (TubeStage, BalancesItsNodesAtAnyDriveAndAcrossRateChanges)
{
    for (const auto& circuit : { firstPreampCircuit, secondPreampCircuit })
        for (const double volts : { 0.0, 0.1, 1.0, 8.0, 63.0, 360.0 })
            for (const auto& signal : { support::makeSine (1, 97, 4000, volts), support::makeNoise (4000, volts) })
            {
                auto stage = circuit.makeStage (44100);
                CurrentBalance balance (circuit);
                double worst = 0;

                // Stage and balance carry their state over from rate to rate. The balance
                // remembers currents rather than rate-dependent terms, so it needs no conversion.
                for (const double rate : { 96000, 22050, 384000 })
                {
                    stage.setSampleRate (rate);

                    for (const double input : signal)
                    {
                        stage.processSample (input);
                        worst = std::max (balance.advance (input, stage.getVoltages(), rate), worst);
                    }
                }

                // A few millionths of the current at rest, which is over half a milliampere.
                EXPECT_LT (worst, 2e-9) << volts << " V";
            }
}

TEST (TubeAndTapePreamp, BothPathsPassAQuietToneInPhaseAtTheirLevels)
{
    constexpr double rate = 96000, amplitude = 0.001;
    const auto tone = support::makeSine (1000, rate, 48000, amplitude);

    const auto getGain = [&] (float tube, float tape, float level)
    {
        Preamp preamp (44100);
        preamp.setSampleRate (rate);
        preamp.setParameterValue (Preamp::tubeMix, tube);
        preamp.setParameterValue (Preamp::tapeMix, tape);
        preamp.setParameterPlainValue (Preamp::level, level);
        return support::getAmplitudeAt (std::span<const double> (play (preamp, tone)).last (9600), 1000, rate)
               / amplitude;
    };

    EXPECT_NEAR (support::toDecibels (getGain (0, 1, 0)), 3.8 - 3.6, 0.05);
    EXPECT_NEAR (support::toDecibels (getGain (1, 0, 0)), 0, 4);
    // 20 dB is a factor of 10 and each mix is one half, which makes 5 times the sum of the single
    // gains. The amplitudes add up like this only if the paths are in phase.
    EXPECT_NEAR (getGain (0.5f, 0.5f, 20), 5 * (getGain (1, 0, 0) + getGain (0, 1, 0)), 0.1);
    EXPECT_EQ (getGain (0, 0, 0), 0);
}

TEST (TubeAndTapePreamp, TapeSaturatesBelowFullScaleAndAResetBringsRest)
{
    Preamp preamp (48000);
    preamp.setParameterValue (Preamp::drive, 1);
    preamp.setParameterValue (Preamp::tubeMix, 0);
    preamp.setParameterValue (Preamp::tapeMix, 1);
    EXPECT_NEAR (support::getPeak (play (preamp, support::makeSine (200, 48000, 4800))), 0.995, 0.005);

    // The tube path is opened before the reset, so that any charge left in its capacitors would be
    // heard in the silence that follows.
    preamp.setParameterValue (Preamp::tubeMix, 1);
    preamp.reset();
    EXPECT_LT (support::getPeak (play (preamp, std::vector<double> (4800))), 1e-8);
}
} // namespace
