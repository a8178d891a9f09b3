/*
 * Draws a pill with an icon at its left and a text label beside it. The fill darkens on hover and
 * more when pressed, while the label is a child component whose font follows the window's scale
 * and whose place follows the button's height.
 */
#include "ui/exchange/monetization/MonetizationButton.h"

#include "ui/exchange/common/DesignScale.h"
#include "ui/exchange/profiles/ProfileLookAndFeels.h"

namespace
{
constexpr int iconLeft = 3;
constexpr float iconProportion = 0.75f;
constexpr float fontHeight = 17.0f;
constexpr float downDarkening = 0.4f, hoverDarkening = 0.25f;
} // namespace

MonetizationButton::MonetizationButton (LumenMainComponent& exchangeWindow, const juce::String& text,
                                        const juce::String& tooltip, const CachedResampledImage* iconToDraw)
    : Button ("User Profile Monetization Button"),
      window (exchangeWindow),
      label ({}, text),
      icon (iconToDraw)
{
    setButtonText (text);
    setTooltip (tooltip);
    setColour (juce::TextButton::buttonColourId, getLumenLabelHoverColour());

    label.setJustificationType (juce::Justification::centredLeft);
    label.setColour (juce::Label::textColourId, juce::Colours::black);
    // Without this the label would take the clicks meant for the button beneath it.
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);
}

void MonetizationButton::paintButton (juce::Graphics& g, bool isHighlighted, bool isDown)
{
    const float darkening = isDown ? downDarkening : (isHighlighted ? hoverDarkening : 0.0f);
    fillProfilePill (g, getLocalBounds().toFloat(), findColour (juce::TextButton::buttonColourId).darker (darkening));

    // The square is centred vertically, then moved to the fixed left edge. At a height of 40 it
    // has sides of 30.
    if (const int side = proportionOfHeight (iconProportion); icon != nullptr)
        icon->drawWhole (g, getLocalBounds().withSizeKeepingCentre (side, side).withX (iconLeft));
}

void MonetizationButton::resized()
{
    label.setFont (DesignScale (window.getScale()).semiBold (fontHeight));
    // The label starts where the icon's square ends, at 3 + 30 = 33 for a height of 40, even when
    // there is no icon.
    label.setBounds (getLocalBounds().withTrimmedLeft (iconLeft + (int) (iconProportion * (float) getHeight())));
}
