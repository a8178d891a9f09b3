/*
 * Adds the EQ to the spectrum: curves, handles, a popup for a band and a selector for the level
 * range. The range comes from the selector or from a level passed to fitRangeToLevel(), and both
 * go through rangeItemSelected() and updateDbRange() to a target that the timer glides towards.
 * That one timer also drives the spectrum and the popup, so its interval changes while a glide
 * runs. refreshEqOverlay() picks the EQ from the session and hides the overlay when there is none.
 */
#include "ui/analyser/spectrum/SpectrumComponentV2.h"

#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "korvex/product/keys/SessionKeys.h"
#include "ui/analyser/AnalyserSession.h"
#include "ui/analyser/spectrum/SoloShading.h"
#include "ui/analyser/spectrum/SpectrumGrid.h"

namespace
{
struct RangeItem
{
    juce::String getText() const { return juce::String (decibels) + " dB"; }

    int decibels;
    float gridStep;
};

constexpr std::array<RangeItem, 4> rangeItems { { { 3, 1.0f }, { 6, 1.0f }, { 10, 2.0f }, { 15, 3.0f } } };
// Ids count from 1, so the last one equals the size. The items must stay sorted from narrow to
// wide, as ids are compared in place of decibels.
constexpr int widestRangeId = (int) rangeItems.size();

// A drag leaves a range a little later than it comes back to it.
constexpr float fitMarginDb = 0.1f, leaveMarginDb = 0.175f;

constexpr float largestLimitDb = 100.0f;
constexpr int glideIntervalMs = 16;
constexpr float selectorFontScale = 0.21f;
constexpr float handleGap = 1.0f;

const RangeItem& getRangeItem (int id)
{
    return rangeItems[(size_t) id - 1];
}

juce::StringArray getRangeTexts()
{
    juce::StringArray texts;

    for (const auto& item : rangeItems)
        texts.add (item.getText());

    return texts;
}
} // namespace

SpectrumComponentV2::SpectrumComponentV2 (KorvexProfilerAudioProcessor& owner)
    : PureSpectrumComponent (owner),
      model (owner),
      rangeSelector ("EQ range", getRangeTexts(), selectorFontScale),
      popup (owner, "EqChannelPopup")
{
    addAndMakeVisible (plot);
    addAndMakeVisible (handles);
    addAndMakeVisible (rangeSelector);
    addChildComponent (popup);

    rangeSelector.onChoice = [this] (int id) { rangeItemSelected (id); };
    popup.onLayoutChange = [this] { positionBandPopup(); };
    model.addChangeListener (this);

    // The view has no height yet, so this stores the choice without setting a target. The first
    // layout then supplies the first range, which is taken at once instead of glided to.
    rangeItemSelected (widestRangeId);
    refreshEqOverlay();
}

SpectrumComponentV2::~SpectrumComponentV2()
{
    model.removeChangeListener (this);
}

void SpectrumComponentV2::refreshEqOverlay()
{
    const int eq = AnalyserSession::getNumber (processor, SessionKeys::analyzerEqControlIsMaster);
    // The number is checked first because it indexes the array of equalisers.
    const bool isAvailable = AnalyserSession::isEqNumber (eq)
                             && AnalyserSession::isAvailable (processor, AnalyserSession::equalisers[(size_t) eq]);

    if (const int target = isAvailable ? eq : EqDataModel::noEq; target != model.getSelectedEq())
    {
        // Editing and solos end while the model still has the old EQ selected.
        endEditing();
        model.clearSolos();
        model.setSelectedEq (target);
    }

    setEqOverlayVisible (isAvailable);
}

void SpectrumComponentV2::setEqOverlayVisible (bool shouldBeVisible)
{
    if (plot.isVisible() == shouldBeVisible)
        return;

    plot.setVisible (shouldBeVisible);
    handles.setVisible (shouldBeVisible);

    if (! shouldBeVisible)
        endEditing();
}

juce::Point<float> SpectrumComponentV2::getHandlePosition (size_t band) const
{
    return { frequencyToX (model.getBand (band).getFrequency()), getBandDisplayLevel (band) };
}

void SpectrumComponentV2::rangeItemSelected (int id)
{
    rangeId = id;

    // A range fitted during a drag leaves the user's own choice alone, so that fitRangeToLevel()
    // knows how far it may narrow again.
    if (! drag.has_value())
        userRangeId = id;

    rangeSelector.showItem (id);
    rangeSelector.setCaption (getRangeItem (id).getText());
    updateDbRange();
}

void SpectrumComponentV2::fitRangeToLevel (float decibels)
{
    const auto exceeds = [=] (int id, float margin)
    { return std::abs (decibels) > (float) getRangeItem (id).decibels + margin; };

    int neededId = 1;

    while (neededId < widestRangeId && exceeds (neededId, fitMarginDb))
        ++neededId;

    // From the 3 dB range, a level of 3.15 already needs the next one but does not widen it; 3.2
    // does. Coming back, the range narrows once the level is at 3.1 or below, though never beyond
    // the user's choice.
    const bool widens = neededId > rangeId && exceeds (rangeId, leaveMarginDb);
    const bool narrows = neededId < rangeId && neededId >= userRangeId;

    if (widens || narrows)
        rangeItemSelected (neededId);
}

// The level that the selector names lies at the selector's own height, so that it serves as that line's label.
void SpectrumComponentV2::updateDbRange()
{
    if (getHeight() < 1 || rangeSelector.getHeight() < 1)
        return;

    const auto& item = getRangeItem (rangeId);
    // With a height of 420 and the selector centred at y = 30, the span is 360. The 15 dB item
    // then gives a limit of 15 * 420 / 360 = 17.5, which puts +15 dB at y = 30. The floor of 1 and
    // the largest limit cover views too low for this.
    const int namedSpan = std::max (1, getHeight() - 2 * rangeSelector.getBounds().getCentreY());
    const float limit = std::min (largestLimitDb, (float) (item.decibels * getHeight()) / (float) namedSpan);

    setEqDbRange ({ -limit, limit, item.gridStep });
}

void SpectrumComponentV2::setEqDbRange (const DecibelRange& newRange)
{
    range.setTarget (newRange);

    // Replaces the refresh interval of the settings for the length of the glide, about 160 ms for
    // its ten steps.
    if (range.isGliding())
        startTimer (glideIntervalMs);
}

void SpectrumComponentV2::timerCallback()
{
    PureSpectrumComponent::timerCallback();
    EqChannelPopup::tickChild (popup);

    if (! range.isGliding())
        return;

    range.advance();
    // The plot keeps its picture between repaints, so it has to be told of each new range.
    plot.repaint();
    repaint();

    // The glide has just ended, so the timer returns to the interval of the settings.
    if (! range.isGliding())
        startRefreshing();
}

void SpectrumComponentV2::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // A change in the EQ needs only a new picture; any other source means that the settings are
    // read again, which reconfigures the analysis.
    if (source == &model)
    {
        repaint();
        return;
    }

    applySettings();
}

void SpectrumComponentV2::resized()
{
    PureSpectrumComponent::resized();

    plot.setBounds (getLocalBounds());
    handles.setBounds (getLocalBounds());
    // Must come before updateDbRange(), which measures from the selector's centre.
    rangeSelector.placeInParent (AnalyserSelector::Slot::corner);

    updateDbRange();
    positionBandPopup();
}

void SpectrumComponentV2::paint (juce::Graphics& g)
{
    PureSpectrumComponent::paint (g);

    const auto view = getLocalBounds().toFloat();
    // The low-pass handle rests on the right edge, by default at -3 dB: the numbers stay clear of it.
    SpectrumGrid::drawLevelLabels (g, view, range.getCurrent(), getRangeItem (rangeId).decibels,
                                   EqControlPointComponent::getReach (getHeight()) + handleGap);

    // Drawn last, so it darkens the curves, the grid and the labels, but not the child components,
    // which JUCE paints afterwards.
    if (const auto soloed = model.firstSoloedBand())
        drawSoloShading (g, view, model.getBand (*soloed).getSoloRegion());
}
