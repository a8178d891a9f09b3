/*
 * Paints components into images in memory and examines their pixels. Both render and renderToPng
 * go through renderOver and differ in the background: transparent for the one, the view's window
 * colour for the other. The image functions at the end work on any image, rendered here or not.
 */
#include "support/views/Rendering.h"

#include "support/ScratchHome.h"

#include <gtest/gtest.h>

namespace support
{
namespace
{
juce::Image renderOver (juce::Colour background, juce::Component& view, float pixelScale)
{
    // A view of 100 by 30 at scale 1.5 gives an image of 150 by 45. A view without a size still
    // gets one pixel, as an image needs at least that.
    const auto size = (view.getLocalBounds().toFloat() * pixelScale).toNearestInt();
    juce::Image image (juce::Image::ARGB, std::max (1, size.getWidth()), std::max (1, size.getHeight()), true);

    juce::Graphics g (image);
    g.fillAll (background);
    g.addTransform (juce::AffineTransform::scale (pixelScale));
    // The flag ignores the view's own alpha, so a half-transparent view is painted at full
    // strength.
    view.paintEntireComponent (g, true);
    return image;
}

bool isClose (juce::Colour a, juce::Colour b, int tolerance)
{
    // The channel that differs most decides: with a tolerance of 2, colours 2 apart in both red
    // and green match, but 3 apart in blue alone do not.
    return std::max ({ std::abs (a.getAlpha() - b.getAlpha()), std::abs (a.getRed() - b.getRed()),
                       std::abs (a.getGreen() - b.getGreen()), std::abs (a.getBlue() - b.getBlue()) })
           <= tolerance;
}
} // namespace

juce::Image render (juce::Component& view, float pixelScale)
{
    return renderOver (juce::Colours::transparentBlack, view, pixelScale);
}

juce::File renderToPng (juce::Component& view, const juce::String& name, float pixelScale)
{
    const auto path = (getBuildFolder() / "pictures").u8string();
    const juce::File folder (juce::String::fromUTF8 (reinterpret_cast<const char*> (path.c_str())));
    const auto file = folder.getChildFile (name + ".png");
    const auto image = renderOver (view.findColour (juce::ResizableWindow::backgroundColourId), view, pixelScale);

    juce::MemoryOutputStream png;
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, png));
    // The folder has to exist before the file is written. A failure is recorded without stopping
    // the test, and the file is returned regardless.
    EXPECT_TRUE (folder.createDirectory() && file.replaceWithData (png.getData(), png.getDataSize()));
    return file;
}

juce::uint32 getPixel (juce::Component& view, int x, int y)
{
    // Renders the whole view for each call; for many pixels, call render once and read its image.
    return render (view).getPixelAt (x, y).getARGB();
}

int countPixels (const juce::Image& image, juce::Colour colour, int tolerance)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    int count = 0;

    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            count += isClose (pixels.getPixelColour (x, y), colour, tolerance) ? 1 : 0;

    return count;
}

bool areIdentical (const juce::Image& a, const juce::Image& b)
{
    // The loops below use the first image's size for both, so it has to be equal.
    if (a.getBounds() != b.getBounds())
        return false;

    const juce::Image::BitmapData first (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData second (b, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < first.height; ++y)
        for (int x = 0; x < first.width; ++x)
            if (first.getPixelColour (x, y) != second.getPixelColour (x, y))
                return false;

    return true;
}
} // namespace support
