/*
 * Sizes a tab to its text and paints it, with one font rule for both, so that the length is
 * measured in the font that is drawn at that depth.
 */
#include "ui/browsers/panel/MyTabBarButton.h"

#include "ui/browsers/BrowserStyle.h"

namespace
{
constexpr float fontProportion = 0.6f, cornerProportion = 0.2f;
constexpr float disabledAlpha = 0.3f, restingAlpha = 0.8f, hoveredBackAlpha = 0.2f;
constexpr int shortestInDepths = 2, longestInDepths = 8;
const juce::Colour fieldColour (0xff262626);

juce::Font getTabFont (int depth)
{
    return makeFont (getInterBoldTypeface(), fontProportion * (float) depth);
}
} // namespace

int MyTabBarButton::getBestTabLength (int depth)
{
    const auto textWidth = BrowserStyle::getWidthOf (getButtonText().trim(), getTabFont (depth));
    // The text gets one depth of extra room, within limits: at a depth of 30, a 50 px text gives
    // 80, a 20 px one is raised from 50 to 60, and 240 is the longest.
    return std::clamp (depth + textWidth, shortestInDepths * depth, longestInDepths * depth);
}

void MyTabBarButton::paintButton (juce::Graphics& g, bool isMouseOver, bool isMouseDown)
{
    using Bar = juce::TabbedButtonBar;

    const auto alpha = ! isEnabled() ? disabledAlpha : (isMouseOver || isMouseDown ? 1.0f : restingAlpha);
    // A background tab away from the mouse gets a field alpha of 0, so its field does not show.
    const auto fieldAlpha = isFrontTab() ? alpha : (isMouseOver ? hoveredBackAlpha : 0.0f);
    const auto area = getActiveArea().toFloat();

    g.setColour (fieldColour.withMultipliedAlpha (fieldAlpha));
    g.fillRoundedRectangle (area, cornerProportion * area.getHeight());

    g.setColour (
        owner.findColour (isFrontTab() ? Bar::frontTextColourId : Bar::tabTextColourId).withMultipliedAlpha (alpha));
    g.setFont (getTabFont (getHeight()));
    g.drawText (getButtonText(), getTextArea(), juce::Justification::centred, true);
}
