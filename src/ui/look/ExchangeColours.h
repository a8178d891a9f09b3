#pragma once

#include <juce_graphics/juce_graphics.h>

/** The background of the exchange's buttons and tiles. */
inline juce::Colour getLumenDarkColour()
{
    return juce::Colour (0xff1a1a1a);
}

/** Titles. */
inline juce::Colour getLumenWhiteColour()
{
    return juce::Colour (0xffffffff);
}

/** The text of item and collection labels. */
inline juce::Colour getLumenLabelColour()
{
    return juce::Colour (0xffaeaeae);
}

/** The text of a clickable label under the mouse, and the disc of a widget that is on. */
inline juce::Colour getLumenLabelHoverColour()
{
    return juce::Colour (0xff00e000);
}
