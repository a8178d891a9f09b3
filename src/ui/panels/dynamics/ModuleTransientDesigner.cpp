/*
 * Lays out the transient shaper's panel from tables of controls and drives its two gain meters.
 * The constructor turns the tables into widgets, adds the filter menu and ends with
 * finishConstruction. After that, tickView reads the transient gain from the engine's chain and
 * splits it by sign between the meters, so at most one of them stands above zero.
 */
#include "ui/panels/dynamics/ModuleTransientDesigner.h"

#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "korvex/product/ParameterIndex.h"

namespace
{
using namespace PanelLayout;
using namespace ParameterIndex;

constexpr Knob knobs[] {
    { transientDesignerOutputGain, "OUTPUT", 1, rightColumn, 105, 73, ValueRange { -20.0f, 20.0f, 1, "dB" } },
};

// Shares of the largest amount, as the host shows them: what they give depends on the input's level.
constexpr Knob amountKnobs[] {
    { transientDesignerAttack, "ATTACK", 2, leftColumn, 185, 141 },
    { transientDesignerSustain, "SUSTAIN", 2, rightColumn, 185, 141 },
};

constexpr Knob sidechainKnob { transientDesignerSidechainFreq,        "SIDECHAIN", 1, leftColumn, 105, 73,
                               ValueRange { 30.0f, 5000.0f, 0, "Hz" } };

constexpr Switch switches[] {
    { transientDesignerSidechainOn, 14, 75 },
    { transientDesignerLimiter, 85, 315 },
};

constexpr Caption captions[] {
    { "LIMITER", 126, 315, 64, CaptionStyle::heading },
    { "SIDECHAIN", centreColumn, 356, 78, CaptionStyle::heading },
};

constexpr Menu filterMenu { centreColumn, 375 };

constexpr Meters boostRow { centreColumn, 148, 94, Fill::upwards, 24 };
constexpr Meters cutRow { centreColumn, 241, 93, Fill::downwards, 24 };
constexpr double meterRangeDb = 20.0;
} // namespace

ModuleTransientDesigner::ModuleTransientDesigner (KorvexProfilerAudioProcessor& owner, PanelForm panelForm,
                                                  const juce::String& name)
    : IdentifiableModule (owner, panelForm, name, ModuleId::shaper, "ModuleTransientDark.png"),
      boostMeters (addMeters (boostRow)),
      cutMeters (addMeters (cutRow))
{
    addHeader ("SHAPER", transientDesignerStatus, narrowTitle);
    addCaptions (captions);
    addKnobs (knobs);
    addHostTextKnobs (amountKnobs);
    // Moving the frequency knob also calls switchOn for the sidechain's own switch.
    addKnob (sidechainKnob).onValueChange = [this] { switchOn (transientDesignerSidechainOn); };
    addSwitches (switches);

    auto& filter = addMenu (filterMenu, { transientDesignerBandpass, { "HP", "BP" } });

    if (isSnapshot())
        filter.setButtonText ("Highpass");

    finishConstruction();
}

void ModuleTransientDesigner::tickView()
{
    // A module that is off counts as unity gain, which is 0 dB and empties both meters.
    const double gain = isModuleOn() ? korvex.engine.getChain().getTransientGain() : 1.0;
    // Full scale is 20 dB each way. A gain of 2 is about 6 dB and a share of 0.3 for the boost
    // meter; a gain of 0.5 gives -0.3, which the negation below turns into 0.3 for the cut meter.
    // The limits hold larger gains at full scale.
    const auto share = (float) (juce::Decibels::gainToDecibels (gain) / meterRangeDb);

    boostMeters.show (juce::jlimit (0.0f, 1.0f, share));
    cutMeters.show (juce::jlimit (0.0f, 1.0f, -share));
}
