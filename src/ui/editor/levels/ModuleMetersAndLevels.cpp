/*
 * Shows the input and output levels with a fader each, and global controls that fold out beneath
 * them. The session flag showGlobalControls decides the fold: the arrows write it, and
 * updateGlobalControlsVisibility reads it back, compares it with isExpanded and lays the panel out
 * anew if it has changed. All that differs between the two states comes from a pair of Fold
 * tables. The levels live in the processor's meters, which each side refers to, and updateMeters
 * hands them to the channel meters.
 */
#include "ui/editor/levels/ModuleMetersAndLevels.h"

#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "korvex/product/ParameterIndex.h"
#include "korvex/product/keys/SessionKeys.h"
#include "ui/editor/SessionValues.h"
#include "ui/editor/levels/LevelTexts.h"
#include "ui/look/DrawingProperties.h"
#include "ui/look/Fonts.h"
#include "ui/look/images/CustomImageCache.h"
#include "ui/look/styles/KorvexLookAndFeel.h"

/** The x of each centre. */
struct ModuleMetersAndLevels::SideColumns
{
    int fader, leftBar, rightBar, leftReadouts, rightReadouts;
};

namespace
{
constexpr int designWidth = 234;
constexpr int designHeight = 460;

/** What changes when the global controls fold out. Every y is a centre's. */
struct Fold
{
    int meterRangeDb;
    int faderY, faderHeight, barY, barHeight, gainLabelY, phaseY, arrowsY;
    float phaseScale;
};

// The values follow the order of the fields. The shorter bars cover fewer decibels, which keeps
// the scale similar: 340 / 72 is about 4.7 units per decibel, and 248 / 48 about 5.2. When
// expanded, the upper part ends early enough to leave room for the knob labels, which begin at y
// 350.
constexpr Fold compact { 72, 232, 376, 234, 340, 414, 426, 450, 0.5f };
constexpr Fold expanded { 48, 186, 262, 186, 248, 321, 326, 343, 0.4f };

constexpr int peakReadoutY = 27;
constexpr int rmsReadoutY = 46;
constexpr int lampY = 65;
constexpr int barWidth = 10;
constexpr int faderWidth = 30;
constexpr int gainLabelWidth = 36;
constexpr int gainLabelHeight = 20;
constexpr float gainFontProportion = 2.0f / 3.0f;
constexpr double faderTravelProportion = 0.77;
constexpr float arrowsScale = 0.5f;

constexpr int fieldX = 37;
constexpr int midSideButtonY = 400;
constexpr int stereoLinkSliderY = 433;
constexpr int stereoLinkLabelY = 439;
constexpr int fieldWidth = 56;
constexpr int fieldHeight = 24;
constexpr int stereoLinkLabelWidth = 50;
constexpr float stereoLinkFontProportion = 0.5208333f;

constexpr int balanceX = 113;
constexpr int mixX = 192;
constexpr int knobY = 406;
constexpr int knobLabelY = 362;
constexpr int balanceLabelWidth = 96;
constexpr float knobScale = 0.4693f;

const Fold& getFold (bool isExpanded)
{
    return isExpanded ? expanded : compact;
}

void showPermanently (KnobListeningValueLabel& label, juce::Colour textColour)
{
    label.setKeepVisible (true);
    label.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label.setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    label.setTextColour (textColour);
}
} // namespace

ModuleMetersAndLevels::Knob::Knob() : knob (CustomImageCache::getImage ("KnobModuleRow4.png"))
{
    knob.setTransform (juce::AffineTransform::scale (knobScale));
    knob.attachValueLabel (&label);
    // Sized for the balance texts. setUpGlobalControls gives the mix label a narrower size.
    label.setSize (balanceLabelWidth, fieldHeight);
    label.setBorderScaled (label.getBorderSize());
}

// isExpanded has to be declared before input and output, because getMeterRangeDb reads it while
// their meters are being built, and members are initialised in the order of their declaration.
ModuleMetersAndLevels::ModuleMetersAndLevels (KorvexProfilerAudioProcessor& owner, const juce::String& name)
    : AudioApplicationEditor (owner, name),
      plugin (owner),
      isExpanded (getSessionFlag (owner, SessionKeys::showGlobalControls)),
      phaseSwitch (CustomImageCache::getImage ("ButtonPhaseInvert.png")),
      arrows (CustomImageCache::getImage ("ButtonArrows.png"), true),
      input { owner.meters.inputLeft, owner.meters.inputRight, ChannelMeter (getMeterRangeDb()),
              ChannelMeter (getMeterRangeDb()) },
      output { owner.meters.outputLeft, owner.meters.outputRight, ChannelMeter (getMeterRangeDb()),
               ChannelMeter (getMeterRangeDb()) }
{
    refreshDivisor = 4;

    addButtonWithAttachment (phaseSwitch, ParameterIndex::phaseInvert);

    arrows.setTitle ("Global Controls");
    arrows.setTransform (juce::AffineTransform::scale (arrowsScale));
    arrows.setToggleState (isExpanded, juce::dontSendNotification);
    arrows.onClick = [this] { toggleGlobalControls(); };
    addAndMakeVisible (arrows);

    setUpSide (input, ParameterIndex::inputLevel);
    setUpSide (output, ParameterIndex::outputLevel);
    setUpGlobalControls();

    setDesignSize (designWidth, designHeight);
    // The flag was read into isExpanded a moment ago, so this normally sets the visibility and
    // returns early. The first levels therefore need the separate call below.
    updateGlobalControlsVisibility();
    updateMeters();
}

// The lambdas keep a reference to the side, so it must be a member that lives as long as its
// widgets.
void ModuleMetersAndLevels::setUpSide (Side& side, int parameterIndex)
{
    side.left.lamp.link (side.right.lamp);

    for (auto* channel : { &side.left, &side.right })
    {
        channel->addTo (*this);

        // Either readout clears both channels, and so does the RMS pair below. The right readout
        // may be showing the left channel's levels, as updateMeters explains.
        channel->peakReadout.onClick = [&side]
        {
            side.leftLevels.clearPeak();
            side.rightLevels.clearPeak();
        };

        channel->rmsReadout.onClick = [&side]
        {
            side.leftLevels.clearRms();
            side.rightLevels.clearRms();
        };
    }

    side.fader.setColour (juce::Slider::backgroundColourId, juce::Colours::transparentBlack);
    side.fader.setColour (juce::Slider::trackColourId, juce::Colours::transparentBlack);
    side.fader.attachValueLabel (&side.gainLabel);
    addSliderWithAttachment (side.fader, parameterIndex);

    auto& label = side.gainLabel;
    showPermanently (label, KorvexLookAndFeel::getBlueGrey());
    label.setFontScaled (makeDefaultFont (gainLabelHeight), gainFontProportion);
    // Neither a single nor a double click starts editing by itself, and a text that loses the
    // focus is discarded.
    label.setEditable (false, false, true);
    label.setSize (gainLabelWidth, gainLabelHeight);
    label.valueToText = gainToText;
    // The fader's value is passed along because textToGain returns it for a text that is not a
    // number. Typing -6 gives a gain of about 0.5 and so a position of 0.25, while 12 would give
    // 1.99 and is limited to 1.
    label.textToValue = [&side] (const juce::String& text) { return textToGain (text, (float) side.fader.getValue()); };
    addAndMakeVisible (label);
}

void ModuleMetersAndLevels::setUpGlobalControls()
{
    const auto bronze = KorvexLookAndFeel::getLabelBronze();

    // A TextButton does not toggle on a click by default, and the parameter behind this one has
    // two states.
    midSideButton.setClickingTogglesState (true);
    midSideButton.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    midSideButton.setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
    midSideButton.setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    // Both states share one colour, since refreshView shows the state by the text.
    midSideButton.setColour (juce::TextButton::textColourOffId, bronze);
    midSideButton.setColour (juce::TextButton::textColourOnId, bronze);
    midSideButton.getProperties().set (DrawingProperty::disableMouseOverlay, true);
    midSideButton.getProperties().set (DrawingProperty::textButtonSpecialFont, true);
    midSideButton.setSize (fieldWidth, fieldHeight);
    addButtonWithAttachment (midSideButton, ParameterIndex::midSideProcessing);

    addSliderWithAttachment (mix.knob, ParameterIndex::mixLevel);
    addSliderWithAttachment (stereoBalance.knob, ParameterIndex::stereoBalance);
    addSliderWithAttachment (midSideBalance.knob, ParameterIndex::midSideBalance);

    // The invisible slider lies above its label, which only follows it.
    showPermanently (stereoLinkLabel, bronze);
    stereoLinkLabel.followSlider (&stereoLinkSlider);
    stereoLinkLabel.setFontScaled (makeFont (getInterBoldTypeface()), stereoLinkFontProportion);
    stereoLinkLabel.setSize (stereoLinkLabelWidth, fieldHeight);
    // percentToText cuts the fraction off, so 0.999 still reads "99 %".
    stereoLinkLabel.valueToText = percentToText;
    addChildComponent (stereoLinkLabel);

    stereoLinkSlider.setSize (fieldWidth, fieldHeight);
    addSliderWithAttachment (stereoLinkSlider, ParameterIndex::stereoLink);

    mix.label.setMapper ({ 0.0f, 100.0f, Halden::CurveType::linear, 0, "%" });
    mix.label.setSize (fieldWidth, fieldHeight);
    stereoBalance.label.valueToText = balanceToText;
    midSideBalance.label.valueToText = midSideBalanceToText;

    // These labels start hidden, and updateGlobalControlsVisibility switches only the knobs, not
    // their labels.
    for (auto* control : { &mix, &stereoBalance, &midSideBalance })
        addChildComponent (control->label);
}

// Called from the constructor's initialiser list, before the sides exist, so it must rely on
// isExpanded alone.
int ModuleMetersAndLevels::getMeterRangeDb() const
{
    return getFold (isExpanded).meterRangeDb;
}

// The value of a parameter is normalised to 0 to 1, so a switch counts as on from 0.5.
bool ModuleMetersAndLevels::isMidSide() const
{
    return plugin.getParameters()[ParameterIndex::midSideProcessing]->getValue() >= 0.5f;
}

void ModuleMetersAndLevels::updateMeters()
{
    const auto show = [range = getMeterRangeDb()] (Side& side, bool isStereo)
    {
        side.left.show (side.leftLevels, range);
        // A side without a second channel of its own repeats the left levels on the right meter,
        // so the right one never shows stale values.
        side.right.show (isStereo ? side.rightLevels : side.leftLevels, range);
    };

    // The input has two separate channels only in stereo routing, the output in every routing but
    // mono. With two channels each way, mono to stereo shows the left input twice but both
    // outputs.
    const auto routing = plugin.getRoutingMode();
    show (input, plugin.getTotalNumInputChannels() > 1 && routing == RoutingMode::stereo);
    show (output, plugin.getTotalNumOutputChannels() > 1 && routing != RoutingMode::mono);
}

void ModuleMetersAndLevels::refreshView()
{
    // Read from the parameter, because automation or undo can change it without a click.
    midSideButton.setButtonText (isMidSide() ? "M / S" : "L / R");

    for (auto* label : { &input.gainLabel, &output.gainLabel, &mix.label, &stereoBalance.label, &midSideBalance.label,
                         &stereoLinkLabel })
        label->refresh();

    // Needed even when the fold stays as it is, since a change of the mid-side parameter swaps the
    // two balance knobs.
    updateGlobalControlsVisibility();
}

void ModuleMetersAndLevels::toggleGlobalControls()
{
    // The flag must be stored first, because the next call takes the fold from it and not from the
    // button.
    plugin.setSessionMetadataChecked (SessionKeys::showGlobalControls, arrows.getToggleState());
    updateGlobalControlsVisibility();
}

void ModuleMetersAndLevels::updateGlobalControlsVisibility()
{
    // Stores the new state and keeps the old one for the comparison below. From here on,
    // getMeterRangeDb and getFold answer for the new state.
    const bool wasExpanded = std::exchange (isExpanded, getSessionFlag (plugin, SessionKeys::showGlobalControls));

    // Exactly one of the two balance knobs shows while expanded, and neither while compact.
    midSideBalance.knob.setVisible (isExpanded && isMidSide());
    stereoBalance.knob.setVisible (isExpanded && ! isMidSide());
    midSideButton.setVisible (isExpanded);
    mix.knob.setVisible (isExpanded);
    stereoLinkSlider.setVisible (isExpanded);
    stereoLinkLabel.setVisible (isExpanded);

    // What follows is needed only when the fold changes, whereas the visibility above also depends
    // on the mid-side parameter.
    if (isExpanded == wasExpanded)
        return;

    // The flag may have been changed by something other than the arrows. A notification would run
    // toggleGlobalControls again.
    arrows.setToggleState (isExpanded, juce::dontSendNotification);

    // Positions depend on the range: -36 dB lies at 0.5 of 72 dB but at 0.25 of 48. The bars
    // therefore get the new range here, and updateMeters sends the levels again to match it.
    for (auto* channel : { &input.left, &input.right, &output.left, &output.right })
        channel->bar.setRangeDb (getMeterRangeDb());

    layoutComponents();
    updateMeters();
    repaint();
}

void ModuleMetersAndLevels::layoutComponents()
{
    // The faders stand at the outer edges and the bars further in. The readouts are wider than the
    // bars and so are spread further apart, at 40 and 75 around input bars at 53 and 64.
    static constexpr SideColumns inputColumns { 28, 53, 64, 40, 75 };
    static constexpr SideColumns outputColumns { 208, 172, 182, 158, 192 };

    auto& helper = getResizeHelper();
    const auto& fold = getFold (isExpanded);

    // The scale depends on the fold, so it is set with each layout, unlike that of the arrows,
    // which the constructor sets once.
    phaseSwitch.setTransform (juce::AffineTransform::scale (fold.phaseScale));
    helper.setScaledBounds (phaseSwitch, designWidth / 2, fold.phaseY);
    helper.setScaledBounds (arrows, designWidth / 2, fold.arrowsY);

    layoutSide (input, inputColumns);
    layoutSide (output, outputColumns);
    layoutGlobalControls();
}

void ModuleMetersAndLevels::layoutSide (Side& side, const SideColumns& columns)
{
    auto& helper = getResizeHelper();
    const auto& fold = getFold (isExpanded);

    const auto layoutChannel = [&] (ChannelMeter& channel, int barX, int readoutsX)
    {
        // The height of the bars and the fader changes with the fold, so they get a new design
        // size each time. The lamp and the readouts keep their size and their y in both states.
        helper.setChildDesignSize (channel.bar, barWidth, fold.barHeight);
        helper.setScaledPosition (channel.bar, barX, fold.barY);
        helper.setScaledBounds (channel.lamp, barX, lampY);
        helper.setScaledBounds (channel.peakReadout, readoutsX, peakReadoutY);
        helper.setScaledBounds (channel.rmsReadout, readoutsX, rmsReadoutY);
    };

    layoutChannel (side.left, columns.leftBar, columns.leftReadouts);
    layoutChannel (side.right, columns.rightBar, columns.rightReadouts);

    helper.setChildDesignSize (side.fader, faderWidth, fold.faderHeight);
    helper.setScaledPosition (side.fader, columns.fader, fold.faderY);
    helper.setScaledBounds (side.gainLabel, columns.fader, fold.gainLabelY);
    // Dragging over 77 % of the fader's height covers its whole range: 289 pixels at a height of
    // 376. The height changes with the fold and the scale, so this is worked out with each layout.
    // The distance must be above 0, even for a fader that has no height yet.
    side.fader.setMouseDragSensitivity (std::max (1, (int) (side.fader.getHeight() * faderTravelProportion)));
}

// Hidden controls are placed as well, so that a balance knob is in position when a mid-side change
// shows it without a new layout.
void ModuleMetersAndLevels::layoutGlobalControls()
{
    auto& helper = getResizeHelper();
    helper.setScaledBounds (midSideButton, fieldX, midSideButtonY);
    helper.setScaledBounds (stereoLinkSlider, fieldX, stereoLinkSliderY);
    helper.setScaledBounds (stereoLinkLabel, fieldX, stereoLinkLabelY);

    const auto layoutKnob = [&] (Knob& control, int x)
    {
        helper.setScaledBounds (control.knob, x, knobY);
        helper.setScaledBounds (control.label, x, knobLabelY);
    };

    layoutKnob (mix, mixX);
    // Both balance knobs share one place, which works because they are never visible together.
    layoutKnob (stereoBalance, balanceX);
    layoutKnob (midSideBalance, balanceX);
}
