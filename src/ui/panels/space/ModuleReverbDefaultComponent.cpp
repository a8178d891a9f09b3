/*
 * Builds the reverb panel from tables of knobs and a selector for the impulse response. The
 * catalogue has lengths here, so the selector fills its TIME row and steps through it by itself,
 * and the panel only passes refreshes on. All values shown by the knobs come from the base class's
 * refresh or from the host's texts.
 */
#include "ui/panels/space/ModuleReverbDefaultComponent.h"

#include "korvex/modules/space/KorvexConvolutionReverbProcessor.h"
#include "korvex/product/ParameterIndex.h"
#include "korvex/product/StageRanges.h"
#include "korvex/product/keys/ProgramKeys.h"

namespace
{
using namespace PanelLayout;
using namespace ParameterIndex;

constexpr int knobCaptionWidth = 72;
// The limits come from StageRanges, so this readout follows a change there, unlike the ranges
// typed into the table below.
constexpr ValueRange rateRange { StageRanges::reverbModulationRateHz.min, StageRanges::reverbModulationRateHz.max, 2,
                                 "Hz" };

// The slope that the decay adds to the tail, as the host shows it.
constexpr Knob decayKnob[] { { reverbDecay, "LENGTH", 2, rightColumn, 185, 141, {}, knobCaptionWidth } };

constexpr Knob knobs[] {
    { reverbMix, "MIX", 2, leftColumn, 185, 141, wholePercent, knobCaptionWidth },
    { reverbPreDelay, "PREDELAY", 2, centreColumn, 185, 141, ValueRange { 0.0f, 500.0f, 1, "ms" }, knobCaptionWidth },
    { reverbHighPass, "HIPASS", 3, rightColumn, 271, 227, ValueRange { 10.0f, 5000.0f, 0, "Hz" }, knobCaptionWidth },
    { reverbLowPass, "LOPASS", 4, rightColumn, 356, 312, ValueRange { 0.5f, 22.0f, 1, "KHz" }, knobCaptionWidth },
    { reverbModulationFactor, "DEPTH", 3, leftColumn, 271, 227, finePercent, knobCaptionWidth },
    { reverbModulationRate, "RATE", 4, leftColumn, 356, 312, rateRange, knobCaptionWidth },
};

ResponseCatalogue getResponses()
{
    // The reverb layout is what gives the selector its TIME arrows. No onTimeClicked is set in
    // this panel, so a click on the TIME value does nothing.
    return { Halden::KorvexConvolutionReverbProcessor::getReverbIRDescriptor(), ResponseCatalogue::Layout::reverb };
}
} // namespace

ModuleReverbDefaultComponent::ModuleReverbDefaultComponent (KorvexProfilerAudioProcessor& owner, PanelForm panelForm,
                                                            const juce::String& name)
    : IdentifiableModule (owner, panelForm, name, ModuleId::reverb, "ModuleReverbDark.png"),
      selector (
          addLayer (std::make_unique<ResponseSelector> (owner, panelForm, ProgramKeys::reverbModel, getResponses())))
{
    addHeader ("REVERB", reverbStatus, wideTitleRightOfCentre);
    addKnobs (knobs);
    addHostTextKnobs (decayKnob);
    selector.setVisible (true);
    finishConstruction();
}

void ModuleReverbDefaultComponent::refreshView()
{
    IdentifiableModule::refreshView();
    // Cheap to call often: the selector rebuilds its texts only if the stored model name differs
    // from the one shown.
    selector.refreshView();
}
