/*
 * Builds the delay panel, whose time is set either in milliseconds or as a note division. The TIME
 * knob and the note knob lie on the same spot, and the BPM sync parameter decides in each refresh
 * which of them shows. The same parameter picks the text that the panel hands to the selector's
 * TIME row, which the selector leaves to its owner in a pack without lengths. A click on that row
 * comes back through a callback and moves on to the next note.
 */
#include "ui/panels/space/ModuleDelayDefaultComponent.h"

#include "korvex/modules/space/KorvexDelayProcessor.h"
#include "korvex/product/ParameterIndex.h"
#include "korvex/product/keys/ProgramKeys.h"
#include "korvex/product/keys/ValueNames.h"

namespace
{
using namespace PanelLayout;
using namespace ParameterIndex;

constexpr int knobCaptionWidth = 72;

constexpr Knob knobs[] {
    { delayMix, "MIX", 2, leftColumn, 185, 141, wholePercent, knobCaptionWidth },
    { delayFeedback, "FEEDBACK", 2, rightColumn, 185, 141, finePercent, knobCaptionWidth },
    { delayModulationFactor, "DEPTH", 3, leftColumn, 271, 227, finePercent, knobCaptionWidth },
};

// These show and read the host's texts, which say what plays.
constexpr Knob hostTextKnobs[] {
    { delayHighPass, "HIPASS", 3, rightColumn, 271, 227, {}, knobCaptionWidth },
    { delayLowPass, "LOPASS", 4, rightColumn, 356, 312, {}, knobCaptionWidth },
    { delayModulationRate, "RATE", 4, leftColumn, 356, 312, {}, knobCaptionWidth },
};

// This row and the next share a column and a height, so just one of the two knobs may be visible
// at a time.
constexpr Knob timeRow { delayTime, "TIME", 2, centreColumn, 185, 0, {}, knobCaptionWidth };
constexpr Knob noteRow { delayTempo, nullptr, 2, centreColumn, 185 };

constexpr Switch switches[] { { delayBpmSync, centreColumn, 262 }, { delayPingPongMode, centreColumn, 280 } };

constexpr Caption captions[] {
    { .text = "BPM SYNC", .x = centreColumn, .y = 247, .width = knobCaptionWidth, .height = 18 },
    { .text = "PING-PONG", .x = centreColumn, .y = 295, .width = knobCaptionWidth, .height = 18 },
};

constexpr float shortestTimeMs = 1.0f;
constexpr float longestTimeMs = 2000.0f;
constexpr auto numNotes = (int) ValueNames::noteDivisions.size();

ResponseCatalogue getResponses()
{
    return { Halden::KorvexDelayProcessor::getDelayIRDescriptor(), ResponseCatalogue::Layout::delay };
}
} // namespace

ModuleDelayDefaultComponent::ModuleDelayDefaultComponent (KorvexProfilerAudioProcessor& owner, PanelForm panelForm,
                                                          const juce::String& name)
    : IdentifiableModule (owner, panelForm, name, ModuleId::delay, "ModuleDelayDark.png"),
      selector (
          addLayer (std::make_unique<ResponseSelector> (owner, panelForm, ProgramKeys::delayModel, getResponses()))),
      timeKnob (addKnob (timeRow)),
      noteKnob (addKnob (noteRow))
{
    // The references are bound in the initialiser list in the header's order, so the screen is
    // added before any knob.
    addHeader ("DELAY", delayStatus, wideTitleRightOfCentre);
    addKnobs (knobs);
    addHostTextKnobs (hostTextKnobs);
    addCaptions (captions);
    addSwitches (switches);
    // Matches sync being off until refreshView reads the actual parameter.
    noteKnob.setVisible (false);

    selector.setVisible (true);
    selector.onTimeClicked = [this] { stepNoteValue(); };

    if (isSnapshot())
        selector.setTimeText ("1000 ms");

    finishConstruction();
}

void ModuleDelayDefaultComponent::refreshView()
{
    IdentifiableModule::refreshView();

    timeKnob.setVisible (! isOn (delayBpmSync));
    noteKnob.setVisible (isOn (delayBpmSync));
    selector.setTimeText (getTimeText());
    selector.refreshView();
}

int ModuleDelayDefaultComponent::getNoteIndex() const
{
    // The result indexes noteDivisions without a further check, so numNotes has to stay that
    // array's size.
    return decodeChoice (getValue (delayTempo), numNotes);
}

juce::String ModuleDelayDefaultComponent::getTimeText() const
{
    if (isOn (delayBpmSync))
        return ValueNames::noteDivisions[(size_t) getNoteIndex()];

    // The cast drops the fraction: a value of 0.5 maps to 1000.5 and reads "1000 ms".
    return juce::String ((int) juce::jmap (getValue (delayTime), shortestTimeMs, longestTimeMs)) + " ms";
}

void ModuleDelayDefaultComponent::stepNoteValue()
{
    // With sync off a click changes nothing. The remainder wraps the last note, numNotes - 1,
    // round to 0. The row's text is set in refreshView, not here.
    if (isOn (delayBpmSync))
        writeParameter (processor, delayTempo, encodeChoice ((getNoteIndex() + 1) % numNotes, numNotes),
                        Gesture::without);
}
