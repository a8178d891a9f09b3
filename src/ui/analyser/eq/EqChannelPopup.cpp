/*
 * Binds one fixed set of controls to whichever band is attached, and shows those that fit its kind
 * and shape. attach() lets go of the old band, binds the parameters and ends in showShape(), which
 * sets visibility, then positions, then tells the owner. A shape picked in the menu is written to
 * the host parameter first; refreshView() then finds that the band differs from shownShape and
 * lays the panel out again. Showing and laying out read the band without a test, so they need one
 * attached.
 */
#include "ui/analyser/eq/EqChannelPopup.h"

#include "korvex/product/keys/ValueNames.h"
#include "ui/look/DrawingProperties.h"
#include "ui/look/images/CustomImageCache.h"

namespace
{
using Mapper = Halden::ParameterTextToValueMapper;

constexpr int popupWidth = 175, popupHeight = 119;
constexpr int emptyMargin = 34; // below the background

// Positions are centres.
constexpr int buttonSize = 20;
constexpr float buttonScale = 0.9f, arrowScale = 0.8f;
constexpr int topRow = 25, middleRow = 43, bottomRow = 61;
constexpr int leftColumn = 25, valueColumn = 75, arrowColumn = 109, listenColumn = 125, closeColumn = 150;
constexpr int upArrowOffset = -3, downArrowOffset = 5;
constexpr int menuColumn = 88;

// The pixels of a drag across the whole range.
constexpr std::array gainDragDistances { 2500, 1750, 1250, 500 };
constexpr int resonanceDragDistance = 1000, bandwidthDragDistance = 100;

constexpr auto qPrefix = "Q:";
constexpr Halden::ParameterRange qRange { 0.2f, 20.0f, Halden::CurveType::slowStart };

// Copies the texts, whatever array they come in, so that each becomes one step of the mapper.
Mapper makeLabelledMapper (const auto& texts)
{
    return Mapper (std::vector<std::string> (texts.begin(), texts.end()));
}

/** Takes the prefix or none, and a decimal comma. Nothing for a text without a number. */
std::optional<float> parseQ (const juce::String& text)
{
    // With no prefix the whole text is kept, so "Q: 1,5" and "1.5" both give 1.5.
    const auto number = text.fromLastOccurrenceOf (qPrefix, false, false).trim().replaceCharacter (',', '.');
    const float value = number.getFloatValue();

    // getFloatValue() gives 0 for text that holds no number, so the digits are looked for
    // separately.
    if (! number.containsAnyOf ("0123456789") || ! std::isfinite (value))
        return {};

    // A number outside the range is taken to its nearer end: 50 counts as 20.
    return qRange.normalise (std::clamp (value, qRange.min, qRange.max));
}
} // namespace

EqChannelPopup::EqChannelPopup (juce::AudioProcessor& owner, const juce::String& name)
    : AudioApplicationEditor (owner, name),
      upArrow (CustomImageCache::getImage ("IconUpArrow.png")->getImage(), 1.0f),
      downArrow (CustomImageCache::getImage ("IconDownArrow.png")->getImage(), 1.0f),
      listenButton (CustomImageCache::getImage ("ButtonEQListen.png")),
      onOffButton (CustomImageCache::getImage ("ButtonEQOnOff.png")),
      closeButton (CustomImageCache::getImage ("ButtonEQClose.png")),
      shapeMenu (owner, name),
      frequency ("Frequency", Mapper (20.0f, 22000.0f, Halden::CurveType::slowStart, 0, "Hz")),
      gain ("Gain", Mapper (-15.0f, 15.0f, Halden::CurveType::linear, 1, "dB")),
      q ("Q", Mapper (qRange.min, qRange.max, "", qPrefix)),
      cutSlope ("Slope", makeLabelledMapper (ValueNames::nineSlopes)),
      bandSlope ("Slope", makeLabelledMapper (ValueNames::sixSlopes))
{
    addButtons();
    addFields();
    // Added hidden; openShapeMenu() shows it.
    addChildComponent (shapeMenu);

    // The menu closes even when the chosen shape is the present one and setShape() returns early.
    shapeMenu.onShapeSelected = [this] (EqShape shape)
    {
        setShape (shape);
        shapeMenu.setVisible (false);
    };

    setDesignSize (popupWidth, popupHeight);
}

void EqChannelPopup::addButtons()
{
    for (auto* arrow : { &upArrow, &downArrow })
    {
        // The toggle state is the arrows' light, which lightArrows() sets, so a click must not
        // flip it.
        arrow->setClickingTogglesState (false);
        arrow->getProperties().set (DrawingProperty::disableMouseOverlay, true);
        arrow->setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
        arrow->setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
        arrow->setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
        arrow->setTransform (juce::AffineTransform::scale (arrowScale));
        arrow->setSize (buttonSize, buttonSize);
        addAndMakeVisible (arrow);
    }

    for (auto* button : { &listenButton, &onOffButton, &closeButton })
    {
        button->setTransform (juce::AffineTransform::scale (buttonScale));
        button->setSize (buttonSize, buttonSize);
        addAndMakeVisible (button);
    }

    listenButton.setTitle ("Listen");
    onOffButton.setTitle ("On/Off");
    closeButton.setTitle ("Close");
    closeButton.setClickingTogglesState (false);
    closeButton.onClick = [this] { closeBand(); };

    shapeButton.setSize (buttonSize, buttonSize);
    shapeButton.onClick = [this] { openShapeMenu(); };
    addAndMakeVisible (shapeButton);
}

void EqChannelPopup::addFields()
{
    // All five are added here; updateVisibleControls() later hides those that don't suit the band.
    for (auto* field : getFields())
        addAndMakeVisible (field);

    // The two slope fields step through fixed texts and are left out.
    for (auto* field : { &frequency, &gain, &q })
        field->slider.setDoubleClickEditsValue (true);

    for (auto* field : { &cutSlope, &bandSlope })
    {
        field->slider.onMouseEnter = [this] { lightArrows (true); };
        field->slider.onMouseExit = [this] { lightArrows (false); };
    }

    // The result is a position in the range, as parseQ() returns it. Text without a number gives
    // back the slider's present value, so the Q stays put.
    q.label.textToValue = [this] (const juce::String& text)
    { return parseQ (text).value_or ((float) q.slider.getValue()); };
}

void EqChannelPopup::attach (EqControlBand& newBand)
{
    // Unbinds every control first, since the two kinds of band bind different fields and a
    // leftover one would still drive the old band.
    detach();
    band = &newBand;

    listenAttachment.emplace (band->parameters.solo, listenButton);
    onOffAttachment.emplace (band->parameters.status, onOffButton);
    frequency.attach (&band->parameters.frequency);

    if (band->isPassFilter())
        attachPassFilterParameters();
    else
        attachBandParameters();

    // Comes last, because it reads the new band and reports the finished layout to the owner.
    showShape (band->getShape());
}

void EqChannelPopup::attachPassFilterParameters()
{
    // The same parameter is the Q of a band that can take any shape; here its values are slopes.
    cutSlope.attach (&band->parameters.qOrSlope);
}

// Needs a band that is not a pass filter, whose gain and slope getters return null.
void EqChannelPopup::attachBandParameters()
{
    gain.attach (band->getGainParameter());
    q.attach (&band->parameters.qOrSlope);
    bandSlope.attach (band->getSlopeParameter());
}

void EqChannelPopup::detach()
{
    // The band is forgotten before the controls are unbound, and a second call does nothing.
    if (std::exchange (band, nullptr) == nullptr)
        return;

    for (auto* field : getFields())
        field->attach (nullptr);

    listenAttachment.reset();
    onOffAttachment.reset();
    // A menu left open would otherwise offer shapes for a band that is gone.
    shapeMenu.setVisible (false);
}

// The written value lies well inside the shape's share: peak, number 6, becomes 6.5 / 7, about
// 0.93, where its share starts at about 0.86.
void EqChannelPopup::setShape (EqShape shape)
{
    // Ruling out pass filters also ensures that getShapeParameter() is not null below.
    if (band == nullptr || band->isPassFilter() || shape == band->getShape())
        return;

    // The middle of the shape's share of the range.
    band->getShapeParameter()->setValueNotifyingHost (((float) shape + 0.5f) / numEqShapes);
    refreshView();
}

void EqChannelPopup::setGainDragMode (int mode)
{
    // Modes count from 1 and the array from 0: mode 1 takes 2500 pixels and mode 4 takes 500. An
    // unknown mode gets the last distance, 500.
    const bool isKnown = mode >= 1 && mode <= (int) gainDragDistances.size();
    gain.slider.setMouseDragSensitivity (isKnown ? gainDragDistances[(size_t) mode - 1] : gainDragDistances.back());
}

void EqChannelPopup::refreshView()
{
    for (auto* field : getFields())
        field->label.refresh();

    // Catches a shape changed by the host as well as one from setShape(). Comparing with
    // shownShape avoids a new layout when only values have moved.
    if (band != nullptr && band->getShape() != shownShape)
        showShape (band->getShape());
}

void EqChannelPopup::showShape (EqShape shape)
{
    // Stored first, because the two calls below choose controls and rows by it.
    shownShape = shape;
    shapeButton.showShape (shape);
    updateVisibleControls();
    layoutControls();

    // Runs after the layout, so the owner finds the controls in their new places.
    if (onLayoutChange)
        onLayoutChange();
}

// A peak shows gain and Q, a band-pass shows Q and its slope, and a pass filter shows its slope
// alone. The arrows accompany either slope field.
void EqChannelPopup::updateVisibleControls()
{
    const bool isBand = ! band->isPassFilter();
    const bool hasSlope = ! hasGain (shownShape);

    shapeButton.setVisible (isBand);
    q.setVisible (isBand);
    gain.setVisible (! hasSlope);
    cutSlope.setVisible (! isBand);
    bandSlope.setVisible (isBand && hasSlope);
    upArrow.setVisible (hasSlope);
    downArrow.setVisible (hasSlope);

    // A cut's Q is its resonance and takes ten times the travel of the other shapes' bandwidth.
    q.slider.setMouseDragSensitivity (isCut (shownShape) ? resonanceDragDistance : bandwidthDragDistance);
}

void EqChannelPopup::layoutComponents()
{
    onOffButton.setCentrePosition (leftColumn, topRow);
    listenButton.setCentrePosition (listenColumn, topRow);
    closeButton.setCentrePosition (closeColumn, topRow);
    shapeButton.setCentrePosition (leftColumn, bottomRow);
    // Puts the menu's top edge at the button's bottom, so the button must be placed first.
    shapeMenu.setCentrePosition (menuColumn, shapeButton.getBottom() + shapeMenu.getHeight() / 2);

    frequency.setCentrePosition (valueColumn, topRow);
    gain.setCentrePosition (valueColumn, middleRow);
    // Shares its place with the gain, since a pass filter has no gain to show.
    cutSlope.setCentrePosition (valueColumn, middleRow);
    bandSlope.setCentrePosition (valueColumn, bottomRow);
}

// Places what moves with the shape. With a gain in the middle row the Q goes to the bottom;
// without one the Q moves up and leaves the bottom row to the slope. The arrows follow the slope:
// centred at 40 and 48 for a pass filter, 58 and 66 otherwise.
void EqChannelPopup::layoutControls()
{
    const int slopeRow = band->isPassFilter() ? middleRow : bottomRow;

    q.setCentrePosition (valueColumn, hasGain (shownShape) ? bottomRow : middleRow);
    upArrow.setCentrePosition (arrowColumn, slopeRow + upArrowOffset);
    downArrow.setCentrePosition (arrowColumn, slopeRow + downArrowOffset);
}

void EqChannelPopup::lightArrows (bool areLit)
{
    // Sent without notification, because this is only a light and no click.
    upArrow.setToggleState (areLit, juce::dontSendNotification);
    downArrow.setToggleState (areLit, juce::dontSendNotification);
}

void EqChannelPopup::openShapeMenu()
{
    // Marks the present shape before the menu appears.
    shapeMenu.setSelectedShape (shownShape);
    shapeMenu.setVisible (true);
}

// The solo is left as it is.
void EqChannelPopup::closeBand()
{
    if (band != nullptr)
    {
        // Resetting leaves the status alone, so the band is switched off separately. It stays
        // attached until detach().
        band->resetToDefaults();
        band->parameters.status.setValueNotifyingHost (0.0f);
    }

    shapeMenu.setVisible (false);
    setVisible (false);
}

void EqChannelPopup::paint (juce::Graphics& g)
{
    // At the design height of 119 the background fills the top 85; the strip below stays clear for
    // the open menu.
    const auto area = getLocalBounds().withTrimmedBottom (emptyMargin);
    CustomImageCache::getImage ("BackgroundEQPopup.png")->drawWhole (g, area);
}
