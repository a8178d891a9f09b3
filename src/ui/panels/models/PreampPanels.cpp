#include "ui/panels/models/PreampPanels.h"

#include "korvex/product/ParameterIndex.h"
#include "ui/look/images/CustomImageCache.h"

namespace
{
using namespace PanelLayout;
using namespace ParameterIndex;

// Drive and level have one range, so equal steps of their knobs are equal steps in dB.
constexpr ValueRange levelRange { -36.0f, 36.0f, 1, "dB" };

constexpr Knob driveRow { preampDrive, "DRIVE", 3, centreColumn, 271, 227, levelRange };
constexpr Knob levelRow { preampLevel, "VOLUME", 1, centreColumn, 105, 73, levelRange };
// The tone stack's gains at a low and a high frequency, as the host shows them: each follows the other pot.
constexpr Knob bassRow { preampBass, "BASS", 2, leftColumn, 185, 141 };
constexpr Switch linkSwitch { preampDriveLevelLink, rightColumn, 305 };

constexpr Caption captions[] {
    { "VOLUME", rightColumn, 281, 72, CaptionStyle::small },
    { "LINK", rightColumn, 291, 72, CaptionStyle::small },
    { "PREAMP", 115, 172, 72, CaptionStyle::heading },
};

constexpr Knob tubeAndTapeKnobs[] {
    { preampTubeMix, "TUBE", 4, rightColumn, 356, 312, wholePercent },
    { preampTapeMix, "TAPE", 4, leftColumn, 356, 312, wholePercent },
};

constexpr Caption defaultHeading { "COLOR", centreColumn, 343, 72, CaptionStyle::heading };
constexpr Caption tracedHeading { "INDIVIDUAL MODEL", centreColumn, 343, 132, CaptionStyle::heading };

constexpr int defaultTrebleStrip = 3;
constexpr int tracedTrebleStrip = 2;

/** Where the built-in model's background differs from the holder's, in the pictures' pixels. */
const juce::Rectangle<int> backgroundPatch { 175, 700, 139, 59 };
constexpr double backgroundWidth = 488.0;
} // namespace

PreampPanel::PreampPanel (KorvexProfilerAudioProcessor& owner, PanelForm panelForm, const juce::String& name,
                          int trebleStrip)
    : PanelView (owner, panelForm, name),
      driveKnob (addKnob (driveRow)),
      levelKnob (addKnob (levelRow))
{
    addHeader ("COLOR", preampStatus, wideTitleRightOfCentre);
    const PanelLayout::Knob toneRows[] {
        bassRow, { preampTreble, "TREBLE", trebleStrip, rightColumn, bassRow.y, bassRow.labelY }
    };
    addHostTextKnobs (toneRows);
    addCaptions (captions);
    addSwitch (linkSwitch);

    // Presets, undo and automation move the knobs silently, so the sum is taken as each of the user's changes begins.
    driveKnob.onDragStart = [this] { takeLinkSum(); };
    driveKnob.getValueLabel()->onEditorShow = [this] { takeLinkSum(); };
    driveKnob.onValueChange = [this] { followDrive(); };
    levelKnob.onValueChange = [this] { takeLinkSum(); };
    takeLinkSum();
}

void PreampPanel::followDrive()
{
    if (isOn (preampDriveLevelLink))
        levelKnob.setValue (linkSum - driveKnob.getValue(), juce::sendNotificationAsync);
}

ModulePreampDefaultComponent::ModulePreampDefaultComponent (KorvexProfilerAudioProcessor& owner, PanelForm panelForm)
    : PreampPanel (owner, panelForm, "ModulePreampDefault", defaultTrebleStrip)
{
    addKnobs (tubeAndTapeKnobs);
    addCaption (defaultHeading);
    finishConstruction();
}

void ModulePreampDefaultComponent::paint (juce::Graphics& g)
{
    const juce::Graphics::ScopedSaveState savedState (g);

    // The whole picture under a clip, so that the patch lines up with its surroundings at every size.
    g.reduceClipRegion ((backgroundPatch.toDouble() * (getWidth() / backgroundWidth)).toNearestInt());
    CustomImageCache::getImage ("ModuleColorDark.png")->drawWhole (g, getLocalBounds());
}

ModulePreampTracedComponent::ModulePreampTracedComponent (KorvexProfilerAudioProcessor& owner, PanelForm panelForm)
    : PreampPanel (owner, panelForm, "ModuleTracerPreamp", tracedTrebleStrip)
{
    addCaption (tracedHeading);
    finishConstruction();
}
