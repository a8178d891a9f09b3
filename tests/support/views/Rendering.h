#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace support
{
/** The view with its children, transparent where it draws nothing. It need not be in a window. */
juce::Image render (juce::Component& view, float pixelScale = 1.0f);

/** Renders the view over the window background into "pictures/<name>.png" of the build folder, to be looked at.
    The pixel scale only enlarges the picture: to see a view at another scale, lay it out at that scale first. */
juce::File renderToPng (juce::Component& view, const juce::String& name, float pixelScale = 1.0f);

/** One rendered pixel, as 0xAARRGGBB. */
juce::uint32 getPixel (juce::Component& view, int x, int y);

/** How many pixels are of the colour, give or take the tolerance in each channel. */
int countPixels (const juce::Image& image, juce::Colour colour, int tolerance = 0);

bool areIdentical (const juce::Image& a, const juce::Image& b);
} // namespace support
