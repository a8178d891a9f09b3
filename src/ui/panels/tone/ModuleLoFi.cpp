#include "ui/panels/tone/ModuleLoFi.h"

#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "korvex/product/ParameterIndex.h"
#include "korvex/product/keys/ValueNames.h"
#include "ui/panels/tone/ModuleLoFiAnalyzerComponent.h"

namespace
{
using namespace PanelLayout;
using namespace ParameterIndex;

constexpr Knob knobs[] {
    { lofiQuality, "QUALITY", 2, leftColumn, 185, 153, wholePercent },
    { lofiAntiAliasing, "ANTI-ALIAS", 2, rightColumn, 185, 153, wholePercent },
    { lofiResolution, "RESOLUTION", 3, centreColumn, 271, 239, wholePercent, 90 },
    { lofiMix, "MIX", 4, rightColumn, 356, 324, wholePercent },
};

// Its detents are the whole bits; its label shows the host's text, rounded as the sound rounds.
constexpr Knob bitsKnob { lofiBits, "BITS", 4, leftColumn, 356, 324, ValueRange { 2.0f, 16.0f, 0, "" } };
constexpr Caption typeCaption { "TYPE", centreColumn, 344, 72, CaptionStyle::heading };
constexpr Menu typeMenu { centreColumn, 366, 72 };
} // namespace

ModuleLoFi::ModuleLoFi (KorvexProfilerAudioProcessor& owner, PanelForm panelForm, const juce::String& name)
    : IdentifiableModule (owner, panelForm, name, ModuleId::lofi, "ModuleLoFiDark.png")
{
    addHeader ("LOFI", lofiStatus, narrowTitle);
    add (std::make_unique<ModuleLoFiAnalyzerComponent> (korvex.currentProgram, "ModuleLoFiAnalyzer"),
         CurveDisplay::designCentre.x, CurveDisplay::designCentre.y);
    addKnobs (knobs);
    showHostTexts (addDetentKnob (bitsKnob), lofiBits);
    addCaption (typeCaption);
    addMenu (typeMenu,
             { lofiResolutionType, toStringArray (ValueNames::ditherNoises), ChoiceCoding::index, Gesture::with });
    finishConstruction();
}
