/*
 * Builds the gate's panel and feeds its output meters. Four knobs come from a table with value
 * ranges, and two more are added singly so that their labels can use the host's texts. Once built,
 * tickView() copies the gate's output levels from the engine to the bars, or empties them while
 * the module is off.
 */
#include "ui/panels/dynamics/ModuleGate.h"

#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "korvex/product/ParameterIndex.h"
#include "korvex/product/keys/SessionKeys.h"

namespace
{
using namespace PanelLayout;
using namespace ParameterIndex;

constexpr Knob knobs[] {
    { gateAttack, "ATTACK", 2, rightColumn, 105, 73, ValueRange { 0.01f, 1000.0f, 2, "ms" } },
    { gateHold, "HOLD", 2, rightColumn, 185, 153, ValueRange { 1.0f, 250.0f, 2, "ms" } },
    { gateRelease, "RELEASE", 2, rightColumn, 271, 239, ValueRange { 0.01f, 5000.0f, 2, "ms" } },
    { gateThreshold, "THRESHOLD", 1, leftColumn, 105, 73, ValueRange { -60.0f, 0.0f, 1, "dB" } },
};

// These show the host's texts: the attenuation that the range applies, and "Off" below the filter's lowest cutoff.
constexpr Knob rangeKnob { gateRange, "RANGE", 1, leftColumn, 185, 153 };
// Like the range knob, this row has no ValueRange, since its label takes its texts from the host.
constexpr Knob sideChainKnob { gateInSidechainHighPassCutoff, "SIDECHAIN", 4, leftColumn, 271, 239 };

constexpr Caption outputCaption { "OUTPUT", centreColumn, 69, 74, CaptionStyle::meter };
constexpr Meters outputRow { centreColumn, 185, 207, Fill::upwards };
} // namespace

ModuleGate::ModuleGate (KorvexProfilerAudioProcessor& owner, PanelForm panelForm, const juce::String& name)
    : WaveformModule (owner, panelForm, name, ModuleId::gate, "ModuleGateDark.png", SessionKeys::waveformViewIsGate,
                      narrowTitle),
      outputMeters (addMeters (outputRow))
{
    addCaption (outputCaption);
    addKnobs (knobs);
    // showHostTexts() works on the knob that addKnob() returns, and its parameter must be the one
    // in the knob's row.
    showHostTexts (addKnob (rangeKnob), gateRange);
    showHostTexts (addKnob (sideChainKnob), gateInSidechainHighPassCutoff);
    finishConstruction();
}

void ModuleGate::tickView()
{
    if (! isModuleOn())
    {
        outputMeters.show (0.0f);
        return;
    }

    const auto& gate = korvex.engine.getGate();
    // Index 0 stands in for a right channel that is not there, so both bars then show the same
    // level.
    const int right = hasRightChannel (korvex.getTotalNumOutputChannels()) ? 1 : 0;
    // A gain of 1 fills the bar, 0.5 is about -6 dB and fills 0.8 of it, and -30 dB or less leaves
    // it empty.
    outputMeters.show (MeterScale::fromLevel (gate.getChannel (0).getOutputLevel()),
                       MeterScale::fromLevel (gate.getChannel (right).getOutputLevel()));
}
