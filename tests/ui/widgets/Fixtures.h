#pragma once

#include "support/views/ViewTest.h"
#include "ui/look/images/CachedResampledImage.h"

/** A test with a window that it can close. */
class WindowTest : public support::ViewTest
{
protected:
    support::SilentProcessor processor;
    std::unique_ptr<support::ViewWindow> window = std::make_unique<support::ViewWindow> (processor, 800, 600);
};

/** Square frames, each of one colour whose blue channel is the frame's number. */
inline CachedResampledImage makeNumberedStrip (int frameCount, int side)
{
    juce::Image image (juce::Image::ARGB, side, side * frameCount, false);

    for (int frame = 0; frame < frameCount; ++frame)
        image.clear ({ 0, frame * side, side, side }, juce::Colour (0xff000000 + (juce::uint32) frame));

    return CachedResampledImage (image);
}

inline int getShownFrame (juce::Component& widget)
{
    return (int) (support::getPixel (widget, widget.getWidth() / 2, widget.getHeight() / 2) & 0xff);
}
