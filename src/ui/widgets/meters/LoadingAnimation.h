#pragma once

#include "ui/look/images/FilmStrip.h"
#include "ui/widgets/view/AutoScaling.h"

/** Cycles through the frames of a film strip for as long as it lives. Its design size is one frame. */
class LoadingAnimation : public AutoScalingMixin<juce::Component>, public juce::Timer
{
public:
    LoadingAnimation (const CachedResampledImage* image, int frameCount, int intervalMs) : strip (image, frameCount)
    {
        setDesignSize (strip.getFrameWidth(), strip.getFrameHeight());
        startTimer (intervalMs);
    }

    void paint (juce::Graphics& g) override { strip.drawFrame (g, currentFrame, getLocalBounds()); }

    void timerCallback() override
    {
        currentFrame = (currentFrame + 1) % strip.getFrameCount();
        repaint();
    }

private:
    const FilmStrip strip;
    int currentFrame = 0;
};
