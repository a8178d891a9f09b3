#pragma once

#include "ui/look/images/CachedResampledImage.h"

/** An image that holds equal frames from top to bottom. The image is not owned; without one, nothing is drawn. */
class FilmStrip
{
public:
    FilmStrip (const CachedResampledImage* stripImage, int numFrames) : image (stripImage), frameCount (numFrames)
    {
        jassert (image != nullptr && image->isValid() && frameCount > 0);
    }

    int getFrameCount() const { return frameCount; }
    int getFrameWidth() const { return image != nullptr ? image->getWidth() : 0; }
    int getFrameHeight() const { return image != nullptr ? image->getHeight() / frameCount : 0; }

    void drawFrame (juce::Graphics& g, int frame, juce::Rectangle<int> area) const
    {
        if (image != nullptr)
            image->drawRegion (g, { 0, frame * getFrameHeight(), getFrameWidth(), getFrameHeight() }, area);
    }

private:
    const CachedResampledImage* image;
    int frameCount;
};
