/*
 * Feeds the driven and toned signal to two paths and adds their outputs. One path is a pair of
 * tube stages in series, the other three filters, a saturation curve and a one-pole low-pass.
 * Filter and stage states last from block to block, so samples must arrive in order. The drive and
 * level gains come from the base class, and the two mix values are read from the parameters at the
 * start of each block.
 */
#include "korvex/modules/colour/TubeAndTapePreampModel.h"

#include "korvex/modules/colour/tube/PreampCircuits.h"

#include <numbers>

namespace Halden
{
namespace
{
constexpr float toneStackTrim = 0.4f; // -3.6 dB
constexpr double firstStageToSecond = 0.0468;
constexpr double secondStageToSignal = 0.021363;
constexpr double tapeLowPassHz = 20000;

struct TapeSection
{
    MatchedBiquad::Type type;
    float frequency, q, gainDb, outputGainDb;
};

constexpr TapeSection tapeSections[] { { MatchedBiquad::Type::highPass, 22, 1.4f, 0, 3.8f },
                                       { MatchedBiquad::Type::peaking, 75, 1.2f, -0.5f, 0 },
                                       { MatchedBiquad::Type::peaking, 22, 1.0f, 0.4f, 0 } };
} // namespace

TubeAndTapePreampModel::TubeAndTapePreampModel (float sampleRate)
    : KorvexPreampModel ("Tube and Tape Preamp", sampleRate, toneStackTrim),
      firstStage (firstPreampCircuit.makeStage (sampleRate)),
      secondStage (secondPreampCircuit.makeStage (sampleRate))
{
    // The sections are matched to the filters by index, so the table needs a row for each filter.
    for (std::size_t i = 0; i < tapeFilters.size(); ++i)
    {
        const auto& section = tapeSections[i];
        tapeFilters[i].init (section.type, section.frequency, section.q, section.gainDb, section.outputGainDb,
                             sampleRate);
    }

    // This also computes the low-pass coefficient. Left at its initial 0, it would hold the tape
    // path at silence.
    sampleRateChanged (sampleRate);
    notifyAllValues();
}

void TubeAndTapePreampModel::sampleRateChanged (float rate)
{
    toneStack.setSampleRate (rate);
    firstStage.setSampleRate (rate);
    secondStage.setSampleRate (rate);

    for (auto& filter : tapeFilters)
        filter.setSampleRate (rate);

    const double omega = 2 * std::numbers::pi * tapeLowPassHz / rate;
    // At 48 kHz omega is about 2.618 and the coefficient about 0.724. It stays below 1 at any
    // positive rate, so the one-pole filter below is stable.
    tapeLowPassCoefficient = omega / (omega + 1);
}

void TubeAndTapePreampModel::resetState()
{
    toneStack.reset();
    firstStage.reset();
    secondStage.reset();

    for (auto& filter : tapeFilters)
        filter.reset();

    tapeLowPassState = 0;
}

inline double TubeAndTapePreampModel::processTubes (double sample)
{
    return secondStage.processSample (firstStage.processSample (sample) * firstStageToSecond);
}

inline double TubeAndTapePreampModel::processTape (double sample)
{
    for (auto& filter : tapeFilters)
        sample = filter.processSample (sample);

    sample = tapeCurve.processSample (sample);
    // The assignment stores the new output as the state for the next sample and returns it too.
    return tapeLowPassState = (1 - tapeLowPassCoefficient) * tapeLowPassState + tapeLowPassCoefficient * sample;
}

void TubeAndTapePreampModel::renderMono (const double* input, double* output, int numSamples)
{
    applyPendingParameters();

    // The mixes are independent amounts, not a crossfade: with both at 1 the paths add at full
    // strength. A change is heard from the next block.
    const double tubeGain = levelGain * secondStageToSignal * getParameterValue (tubeMix);
    const double tapeGain = static_cast<double> (levelGain) * getParameterValue (tapeMix);

    // One loop for everything: the filters run while the solvers wait for their roots and quotients.
    for (int i = 0; i < numSamples; ++i)
    {
        const double toned = toneStack.processSample (driveGain * input[i]);
        // Both paths run even when their mix is 0, so their states are current when it is raised.
        output[i] = tubeGain * processTubes (toned) + tapeGain * processTape (toned);
    }
}
} // namespace Halden
