/*
 * Builds the closing page of the capture view from a check mark, two texts and a button, and
 * passes a click on the button to the owning view's initiateSave. The constructor gives each child
 * its size through the style helpers, so layoutComponents has to supply no more than centre points
 * in design pixels.
 */
#include "ui/capture/screens/TracerComponentSaveScreen.h"

namespace
{
constexpr int markSize = 80, titleWidth = 350, hintWidth = 750;
constexpr int markCentreY = 169, titleCentreY = 258, hintCentreY = 280;
const juce::Colour markColour { 0xff7aa975 };
} // namespace

// The step index counts from 0, so 3 marks "Save", the last of the four tabs.
TracerComponentSaveScreen::TracerComponentSaveScreen (TracerComponent& owner)
    : TracerScreen (owner, "TracerComponentSaveScreen", 3)
{
    TracerStyle::styleMark (completeMark, TracerStyle::checkMarkIcon, markColour, markSize);
    TracerStyle::styleLabel (titleLabel, titleWidth, juce::Justification::centred);
    TracerStyle::styleLabel (hintLabel, hintWidth, juce::Justification::centred);
    TracerStyle::styleButton (saveButton);
    saveButton.onClick = [this] { view.initiateSave(); };

    addAndMakeVisible (completeMark);
    addAndMakeVisible (titleLabel);
    addAndMakeVisible (hintLabel);
    addAndMakeVisible (saveButton);
    setPageSize();
}

void TracerComponentSaveScreen::layoutComponents()
{
    auto& helper = getResizeHelper();
    helper.setScaledBounds (completeMark, TracerStyle::centreX, markCentreY);
    helper.setScaledBounds (titleLabel, TracerStyle::centreX, titleCentreY);
    helper.setScaledBounds (hintLabel, TracerStyle::centreX, hintCentreY);
    helper.setScaledBounds (saveButton, TracerStyle::centreX, TracerStyle::buttonRowY);
}
