/*
 * Draws a tab from a button image and a label, and lays an invisible combo box over part of it to
 * supply the menu. A click on either the box or the button opens that menu. A choice reaches
 * onChoice through the box's onChange, while showItem sets the selection from outside without a
 * callback. shownId holds the last id from either direction.
 */
#include "ui/analyser/AnalyserSelector.h"

#include "ui/analyser/AnalyserStyle.h"
#include "ui/look/Fonts.h"
#include "ui/look/images/CustomImageCache.h"

namespace
{
// Proportions of the parent's size.
constexpr float tabWidth = 0.040727902f;
constexpr float tabHeight = 0.10730594f;
constexpr float tabTop = -0.02283105f;
constexpr float tabGap = 0.0017331023f;

constexpr int captionOverhang = 2;
constexpr float boxTop = 0.2f; // of the tab's bottom edge
constexpr juce::uint32 menuColour = 0xff13161b;
} // namespace

AnalyserSelector::AnalyserSelector (const juce::String& title, const juce::StringArray& items, float fontScale)
    : button (CustomImageCache::getImage ("ButtonEQSelect.png"))
{
    // The tab itself lets clicks through and only its children take them, so the overhanging
    // strips beside the button don't block what lies below.
    setInterceptsMouseClicks (false, true);

    // The toggle state shows whether the tab is lit. Only setLit may change it, not a click.
    button.setClickingTogglesState (false);
    button.onClick = [this] { box.showPopup(); };
    addAndMakeVisible (button);

    label.setInterceptsMouseClicks (false, false);
    label.setJustificationType (juce::Justification::centred);
    label.setFontScaled (makeModuleFont(), fontScale);
    label.setMinimumHorizontalScale (1.0f);
    label.setBorderSize ({});
    label.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (label);

    // The box is never seen, but it takes clicks and owns the menu.
    box.setTitle (title);
    box.addItemList (items, 1);
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (menuColour));
    box.setAlpha (0.0f);
    addAndMakeVisible (box);

    box.onChange = [this]
    {
        // Stored before the callback, so that a showItem call with the same id from inside it
        // leaves the box alone. Id 0 means that nothing is selected and is not passed on.
        shownId = box.getSelectedId();

        if (shownId != 0 && onChoice)
            onChoice (shownId);
    };

    setLit (true);
}

void AnalyserSelector::placeInParent (Slot slot)
{
    const auto parentWidth = (float) getParentWidth(), parentHeight = (float) getParentHeight();
    const float width = parentWidth * tabWidth;
    const float left = parentWidth - (slot == Slot::corner ? width : 2.0f * width + parentWidth * tabGap);

    // In a parent of 1154 by 438 the tab is 47 wide and 47 high, with its top at -10. In the
    // corner its left edge is 1107, so the component starts at 1105 and is 51 wide; beside the
    // corner it starts at 1056.
    setBounds (juce::roundToInt (left) - captionOverhang, juce::roundToInt (parentHeight * tabTop),
               juce::roundToInt (width) + 2 * captionOverhang, juce::roundToInt (parentHeight * tabHeight));
}

void AnalyserSelector::setLit (bool isLit)
{
    button.setToggleState (isLit, juce::dontSendNotification);
    label.setColour (juce::Label::textColourId, isLit ? AnalyserStyle::scaleText : AnalyserStyle::neutralText);
}

void AnalyserSelector::showItem (int id)
{
    // The combo box reports a choice later than it takes it. If 2 was shown and the user has just
    // picked 5, showItem (2) must not touch the box, or the 5 would be lost before onChange runs.
    if (std::exchange (shownId, id) != id)
        box.setSelectedId (id, juce::dontSendNotification);
}

void AnalyserSelector::resized()
{
    label.setBounds (getLocalBounds());
    button.setBounds (getLocalBounds().reduced (captionOverhang, 0));
    // boxTop applies to the bottom edge in the parent, so getY() is taken off to get a local
    // position. With a top of -10 and a bottom of 37, that is 7 + 10 = 17.
    box.setBounds (button.getX(), (int) ((float) getBottom() * boxTop) - getY(), button.getWidth(),
                   juce::roundToInt ((float) getHeight() / 2.0f));
}
