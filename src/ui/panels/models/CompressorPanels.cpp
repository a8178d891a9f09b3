/*
 * Builds the panels of the compressor models from one set of layout rows. The base constructor
 * binds the rows to the parameters of its slot and its curve; a derived constructor then adds what
 * its model needs, such as the knee or the release modes, and calls finishConstruction itself,
 * since the base leaves that open. Later, tickView feeds the reduction meters from the engine, and
 * refreshView decides which of the two make-up knobs is visible.
 */
#include "ui/panels/models/CompressorPanels.h"

#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "korvex/product/keys/ValueNames.h"
#include "ui/panels/controls/PanelColours.h"

namespace
{
using namespace PanelLayout;
using namespace ParameterIndex;

constexpr ValueRange levelRange { -18.0f, 18.0f, 1, "dB" };
constexpr ValueRange fetRatioRange { 1.5f, 20.0f, 1, "", Halden::CurveType::slowStart };

// The rows name the first compressor's built-in parameters; each panel puts its own in their place.
constexpr Knob inputRow { compressorInputLevel, "INPUT", 4, leftColumn, 356, 312, levelRange, 64 };
constexpr Knob thresholdRow {
    compressorThreshold, "THRESHOLD", 1, leftColumn, 105, 73, ValueRange { -40.0f, 0.0f, 1, "dB" }, 86
};
constexpr Knob ratioRow { compressorRatio, "RATIO", 3, leftColumn, 271, 227, fetRatioRange, 64 };
constexpr Knob attackRow {
    compressorAttack, "ATTACK", 2, leftColumn, 185, 141, ValueRange { 0.5f, 400.0f, 2, "ms" }, 64
};
constexpr Knob releaseRow {
    compressorRelease, "RELEASE", 2, rightColumn, 185, 141, ValueRange { 1.0f, 2000.0f, 0, "ms" }, 68
};
constexpr Knob sideChainRow {
    compressorSideChainFilter, "SIDECHAIN", 3, rightColumn, 271, 227, {}, 78
}; // host's texts
constexpr Knob mixRow { compressorMix, "MIX", 4, rightColumn, 356, 312, finePercent, 64 };
constexpr Knob kneeRow { compressorKnee, "KNEE", 4, centreColumn, 356, 312, ValueRange { 0.0f, 30.0f, 1, "dB" }, 64 };
constexpr Knob makeupRow { compressorOutputLevel, "MAKEUP", 1, rightColumn, 105, 73, levelRange, 66 };
// Takes the same place as the make-up knob, so the two must not be visible together; refreshView
// sees to that.
constexpr Knob offsetRow { compressorAutoMakeupOffset,          nullptr, 1, rightColumn, 105, 73,
                           ValueRange { -18.0f, 0.0f, 1, "dB" } };

constexpr Caption autoCaption { "AUTO", rightColumn, 66, 50 };

// The traced panel's title stands on the centre column, the built-in models' a unit right of it.
constexpr Title builtInTitle = wideTitleRightOfCentre;
constexpr Title tracedTitle { centreColumn, builtInTitle.width };
constexpr juce::Point autoSwitchCentre { 215, 75 };
constexpr Menu releaseMenu { centreColumn, 309 };
constexpr Meters reductionRow { centreColumn, 195, 187, Fill::downwards };

/** From the RELEASE caption down to the release modes. */
constexpr auto connectorPath = "M 155 220 L 149 220 Q 146 220 146 223 L 146 306 Q 146 309 143 309 L 137 309";
// About 0.47 of a panel unit, which paint multiplies by the panel's scale.
constexpr float connectorThickness = 229.0f / 488.0f;

// The row comes in by value, so the shared table stays as it is and only the copy gets the new
// parameter.
Knob boundTo (int parameter, Knob row)
{
    row.parameter = parameter;
    return row;
}

} // namespace

// Members are initialised in the order of their declaration. The slot has to be declared ahead of
// both make-up knobs, because their initialisers already call slot.map.
CompressorPanel::CompressorPanel (KorvexProfilerAudioProcessor& owner, PanelForm panelForm,
                                  const CompressorSlot& slotToShow, const juce::String& name, const Curve& curve,
                                  Title title)
    : PanelView (owner, panelForm, name),
      ratioKnob (addKnob (boundTo (curve.ratio, ratioRow))),
      slot (slotToShow),
      reductionMeters (addMeters (reductionRow)),
      makeupKnob (addKnob (boundTo (slot.map (makeupRow.parameter), makeupRow))),
      makeupOffsetKnob (addKnob (boundTo (slot.map (offsetRow.parameter), offsetRow)))
{
    const auto& module = ModuleDescriptions::get (slot.moduleId);
    addHeader (module.name, module.statusParameterIndex, title);

    // Input, threshold, make-up and automatic make-up come from the slot and not from the curve,
    // so a compressor's panels share these parameters whichever model they show.
    addKnob (boundTo (slot.map (inputRow.parameter), inputRow));
    addKnob (boundTo (slot.map (thresholdRow.parameter), thresholdRow));
    attackKnob = &addKnob (boundTo (curve.attack, attackRow));
    releaseKnob = &addKnob (boundTo (curve.release, releaseRow));
    showHostTexts (addKnob (boundTo (curve.sideChainFilter, sideChainRow)), curve.sideChainFilter);
    addKnob (boundTo (curve.mix, mixRow));

    addCaption (autoCaption);
    addSwitch ({ slot.map (compressorAutoMakeupGain), autoSwitchCentre.x, autoSwitchCentre.y });
}

CompressorPanel::Curve CompressorPanel::getBuiltInCurve (const CompressorSlot& slot)
{
    // The order must follow the fields of Curve. The map keeps a parameter's distance from the
    // input level: one that lies 3 after the first compressor's input level becomes the one 3
    // after this slot's.
    return { slot.map (compressorRatio), slot.map (compressorAttack),          slot.map (compressorRelease),
             slot.map (compressorKnee),  slot.map (compressorSideChainFilter), slot.map (compressorMix) };
}

// A model that skips this call has no knee knob, and its ratio knob keeps the numeric range of its
// row, 1.5 to 20.
void CompressorPanel::addKneeAndSlope (const Curve& curve)
{
    addKnob (boundTo (curve.knee, kneeRow));

    showHostTexts (ratioKnob, curve.ratio);
}

void CompressorPanel::addReleaseModes (const juce::StringArray& modes, ChoiceCoding coding)
{
    addMenu (releaseMenu, { slot.map (compressorAutoRelease), modes, coding });
    // Lets paint draw the line that joins the release knob's caption to this menu.
    hasReleaseModes = true;
}

void CompressorPanel::paint (juce::Graphics& g)
{
    if (! hasReleaseModes)
        return;

    const auto scale = (float) getScale();
    g.setColour (PanelColours::caption);
    // The transform scales the points of the path but not the width of the stroke, so the
    // thickness is multiplied by the scale separately.
    g.strokePath (juce::Drawable::parseSVGPath (connectorPath), juce::PathStrokeType (connectorThickness * scale),
                  juce::AffineTransform::scale (scale));
}

void CompressorPanel::tickView()
{
    // Without this the meters would go on showing the chain's gain for a module that is switched
    // off.
    if (! isModuleOn())
    {
        reductionMeters.show (0.0f);
        return;
    }

    const auto& model = korvex.engine.getChain().getCompressor (slot.moduleId);
    const double left = model.getGainLeft();
    // With no right input channel, the second meter repeats the left one, so the pair reads alike.
    const double right = hasRightChannel (korvex.getTotalNumInputChannels()) ? model.getGainRight() : left;
    reductionMeters.show (MeterScale::fromReductionGain (left), MeterScale::fromReductionGain (right));
}

void CompressorPanel::refreshView()
{
    PanelView::refreshView();

    // Exactly one of the two knobs that share a place is visible: the offset while the automatic
    // make-up is on, the plain make-up otherwise.
    const bool isAutomatic = isOn (slot.map (compressorAutoMakeupGain));
    makeupKnob.setVisible (! isAutomatic);
    makeupOffsetKnob.setVisible (isAutomatic);
}

ModuleCompressor1176Component::ModuleCompressor1176Component (KorvexProfilerAudioProcessor& owner, PanelForm panelForm,
                                                              const CompressorSlot& slotToShow)
    : CompressorPanel (owner, panelForm, slotToShow, "ModuleFETCompressor", getBuiltInCurve (slotToShow), builtInTitle)
{
    // Its release runs on a time constant that takes in part of the attack.
    showHostTexts (*releaseKnob, getBuiltInCurve (slotToShow).release);
    addReleaseModes (toStringArray (ValueNames::fetReleaseModes), ChoiceCoding::ends);
    finishConstruction();
}

ModuleCompressorSSLComponent::ModuleCompressorSSLComponent (KorvexProfilerAudioProcessor& owner, PanelForm panelForm,
                                                            const CompressorSlot& slotToShow)
    : CompressorPanel (owner, panelForm, slotToShow, "ModuleVCACompressor", getBuiltInCurve (slotToShow), builtInTitle)
{
    addKneeAndSlope (getBuiltInCurve (slotToShow));

    // Its automatic release modes leave the attack and the release out.
    showHostTexts (*attackKnob, getBuiltInCurve (slotToShow).attack);
    showHostTexts (*releaseKnob, getBuiltInCurve (slotToShow).release);
    addReleaseModes (toStringArray (ValueNames::slopeReleaseModes), ChoiceCoding::midSlice);
    finishConstruction();
}

// The six curve parameters are consecutive and start at ratioParameter: if that is 100, the attack
// is 101, the release 102, the knee 103, the sidechain filter 104 and the mix 105. A change to
// their order in the parameter list would bind the knobs wrongly.
ModuleCompressorTracedComponent::ModuleCompressorTracedComponent (KorvexProfilerAudioProcessor& owner,
                                                                  PanelForm panelForm, const CompressorSlot& slotToShow,
                                                                  int ratioParameter)
    : CompressorPanel (owner, panelForm, slotToShow, "ModuleTracerCompressor", getTraceCurve (ratioParameter),
                       tracedTitle)
{
    addKneeAndSlope (getTraceCurve (ratioParameter));

    // Only a label in the menu's place: it is disabled, bound to no parameter, and shows the first
    // of the slope release modes. As addReleaseModes is not called, paint draws no connector here.
    auto& releaseMode = add (std::make_unique<ModuleTextButton>(), releaseMenu.x, releaseMenu.y, releaseMenu.width,
                             ModuleTextButton::designHeight);
    releaseMode.setButtonText (ValueNames::slopeReleaseModes.front());
    releaseMode.setEnabled (false);

    finishConstruction();
}
