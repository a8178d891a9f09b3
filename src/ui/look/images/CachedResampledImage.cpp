#include "ui/look/images/CachedResampledImage.h"

#include "ui/look/images/LanczosResampler.h"

juce::Image CachedResampledImage::getResampledRegion (juce::Rectangle<int> region, int width, int height) const
{
    if (! source.isValid() || region.isEmpty())
        return {};

    if (width == 0 && height == 0)
        return source.getClippedImage (region);

    if (width == 0)
        width = juce::roundToInt ((double) height / region.getHeight() * region.getWidth());
    else if (height == 0)
        height = juce::roundToInt ((double) width / region.getWidth() * region.getHeight());

    if (width == region.getWidth() && height == region.getHeight())
        return source.getClippedImage (region);

    auto& copy =
        useSize (width, height).byRegion[{ region.getX(), region.getY(), region.getWidth(), region.getHeight() }];

    if (! copy.isValid())
        copy = resampleImage (source.getClippedImage (region), width, height);

    return copy;
}

juce::Image CachedResampledImage::getResampled (int width, int height) const
{
    return getResampledRegion (source.getBounds(), width, height);
}

CachedResampledImage::CopiesOfOneSize& CachedResampledImage::useSize (int width, int height) const
{
    const auto found = std::find_if (copies.begin(), copies.end(),
                                     [&] (const auto& size) { return size.width == width && size.height == height; });

    if (found != copies.end())
        copies.splice (copies.begin(), copies, found);
    else
        copies.push_front ({ width, height, {} });

    if (copies.size() > maxCachedSizes)
        copies.pop_back();

    return copies.front();
}

void CachedResampledImage::drawWhole (juce::Graphics& g, juce::Rectangle<int> area) const
{
    drawRegion (g, source.getBounds(), area);
}

void CachedResampledImage::drawRegion (juce::Graphics& g, juce::Rectangle<int> region, juce::Rectangle<int> area) const
{
    const float pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const int width = juce::roundToInt ((float) area.getWidth() * pixelScale);
    const int height = juce::roundToInt ((float) area.getHeight() * pixelScale);

    if (width <= 0 || height <= 0 || g.isClipEmpty())
        return;

    const auto copy = getResampledRegion (region, width, height);

    if (! copy.isValid())
        return;

    const juce::Graphics::ScopedSaveState savedState (g);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed (copy, juce::AffineTransform::scale (1.0f / pixelScale).translated (area.getPosition()));
}

std::shared_ptr<CachedResampledImage> makeSharedCachedResampledImage (juce::Image image)
{
    return std::make_shared<CachedResampledImage> (std::move (image));
}
