#include "ui/look/Drawing.h"
#include "ui/look/styles/KorvexLookAndFeel.h"
#include "ui/widgets/concertina/CustomConcertinaPanel.h"

namespace
{
// These scale with the header's width.
constexpr float designWidth = 196.0f;
constexpr float iconX = 5.0f;
constexpr float iconSize = 35.0f;
constexpr float titleX = 50.0f;
constexpr float titleFontHeight = 16.053333f;

constexpr float baselineProportion = 0.65f;
constexpr int hoverInsetX = 6;
constexpr int hoverInsetY = 1;
constexpr juce::uint32 hoverColour = 0xff2b2b2b;
constexpr juce::uint32 titleColour = 0xffb9b9ba;
} // namespace

CustomConcertinaPanel::PanelHeader::PanelHeader (const CachedResampledImage* normal,
                                                 const CachedResampledImage* highlighted, const juce::String& title)
    : normalIcon (normal),
      highlightedIcon (highlighted)
{
    setTitle (title);
    setInterceptsMouseClicks (false, true);
    setRepaintsOnMouseActivity (true);
}

void CustomConcertinaPanel::PanelHeader::setSelected (bool shouldBeSelected)
{
    if (std::exchange (selected, shouldBeSelected) != shouldBeSelected)
        repaint();
}

void CustomConcertinaPanel::PanelHeader::setHovered (bool shouldBeHovered)
{
    if (std::exchange (hovered, shouldBeHovered) != shouldBeHovered)
        repaint();
}

void CustomConcertinaPanel::PanelHeader::paint (juce::Graphics& g)
{
    const float scale = (float) getWidth() / designWidth;

    if (hovered)
        Drawing::fillRounded (g, getLocalBounds().reduced (hoverInsetX, hoverInsetY), juce::Colour (hoverColour));

    g.setColour (KorvexLookAndFeel::getMidGrey());

    if (const auto* icon = selected ? highlightedIcon : normalIcon)
        icon->drawWhole (g, (juce::Rectangle (iconX, 0.0f, iconSize, iconSize) * scale).toNearestInt());

    g.setColour (selected ? KorvexLookAndFeel::getAccentOrange() : juce::Colour (titleColour));
    g.setFont (makeFont (getInterSemiBoldTypeface(), titleFontHeight * scale));
    g.drawSingleLineText (getTitle(), (int) (titleX * scale), (int) ((float) getHeight() * baselineProportion));
}
