#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <list>
#include <map>
#include <memory>

/** An image that stays sharp at any scale: it is drawn pixel for pixel from a copy resampled to the device size of its
    destination. Copies of the last few sizes are kept. Message thread only. */
class CachedResampledImage
{
public:
    /** Enough for a picture that several views show at once, and little while a window is being resized. */
    static constexpr size_t maxCachedSizes = 6;

    explicit CachedResampledImage (juce::Image sourceImage) : source (std::move (sourceImage)) {}

    int getWidth() const { return source.getWidth(); }
    int getHeight() const { return source.getHeight(); }
    bool isValid() const { return source.isValid(); }
    const juce::Image& getImage() const { return source; }

    /** A width or height of 0 follows from the other in the region's proportions; both 0 mean the region's size. */
    juce::Image getResampledRegion (juce::Rectangle<int> region, int width, int height) const;
    juce::Image getResampled (int width, int height) const;

    /** These draw at the context's current opacity. */
    void drawWhole (juce::Graphics&, juce::Rectangle<int> area) const;
    void drawRegion (juce::Graphics&, juce::Rectangle<int> region, juce::Rectangle<int> area) const;

private:
    struct CopiesOfOneSize
    {
        int width, height;
        std::map<std::array<int, 4>, juce::Image> byRegion;
    };

    CopiesOfOneSize& useSize (int width, int height) const;

    juce::Image source;
    mutable std::list<CopiesOfOneSize> copies; // The size used last comes first.
};

std::shared_ptr<CachedResampledImage> makeSharedCachedResampledImage (juce::Image image);
