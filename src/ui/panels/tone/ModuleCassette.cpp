/*
 * Builds the cassette panel from tables of knobs, a warble switch and an animated screen. The
 * screen reads the program's values itself on each frame, so the panel passes it no updates.
 */
#include "ui/panels/tone/ModuleCassette.h"

#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "korvex/product/ParameterIndex.h"
#include "ui/panels/tone/ModuleCassetteAnalyzerComponent.h"

namespace
{
using namespace PanelLayout;
using namespace ParameterIndex;

constexpr Knob knobs[] {
    { cassetteDrive, "DRIVE", 2, leftColumn, 185, 153, wholePercent },
    { cassetteTension, "TENSION", 2, rightColumn, 185, 153, wholePercent },
    { cassetteWow, "WOW", 3, leftColumn, 271, 239, wholePercent },
    { cassetteFlutter, "FLUTTER", 4, leftColumn, 356, 324, wholePercent },
    { cassetteHiss, "HISS", 4, rightColumn, 356, 324, wholePercent },
};

constexpr Knob ageKnob { cassetteAge, "AGE", 3, rightColumn, 271, 239 };
constexpr Caption warbleCaption { .text = "WARBLE", .x = centreColumn, .y = 277, .height = 18 };
constexpr Switch warbleSwitch { cassetteWarbleStatus, centreColumn, 292 };
} // namespace

// The background is the same image as the reverb panel's, so a change to it shows in both.
ModuleCassette::ModuleCassette (KorvexProfilerAudioProcessor& owner, PanelForm panelForm, const juce::String& name)
    : IdentifiableModule (owner, panelForm, name, ModuleId::cassette, "ModuleReverbDark.png")
{
    addHeader ("CASSETTE", cassetteStatus, narrowTitle);
    // The screen keeps a reference to currentProgram, not a copy, so that object has to outlive
    // it.
    add (std::make_unique<ModuleCassetteAnalyzerComponent> (korvex.currentProgram, "ModuleCassetteAnalyzer"),
         CurveDisplay::designCentre.x, CurveDisplay::designCentre.y);
    addKnobs (knobs);

    // AGE has no percent format in its row: its value label gets a mapper made from these names
    // instead.
    const std::vector<std::string> decades { "1960s", "1970s", "1980s", "1990s", "2000s" };
    addKnob (ageKnob).getValueLabel()->setMapper (Halden::ParameterTextToValueMapper (decades));

    addCaption (warbleCaption);
    addSwitch (warbleSwitch);
    finishConstruction();
}
