/*
 * Makes a label act as a link: the mouse callbacks keep the hovered flag, and fonts are applied
 * through useFont, which underlines by that flag.
 */
#include "ui/exchange/discover/DiscoverClickableLabel.h"

void DiscoverClickableLabel::setFonts (const juce::Font& normal, const juce::Font& pressed)
{
    normalFont = normal;
    pressedFont = pressed;
    useFont (normalFont);
}

void DiscoverClickableLabel::useFont (juce::Font newFont)
{
    // The font was passed by value, so the underline never gets into normalFont or pressedFont.
    newFont.setUnderline (hovered);
    setFont (newFont);
}

void DiscoverClickableLabel::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    useFont (normalFont);
}

void DiscoverClickableLabel::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    useFont (normalFont);
}

void DiscoverClickableLabel::mouseDown (const juce::MouseEvent&)
{
    if (hovered)
        useFont (pressedFont);
}

void DiscoverClickableLabel::mouseUp (const juce::MouseEvent&)
{
    useFont (normalFont);

    if (hovered && onClick)
        onClick();
}
