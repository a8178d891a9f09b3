#pragma once

#include "ui/widgets/view/AutoScaling.h"

/** Dims what lies under it, and takes its clicks. */
class ModalOverlayComponent : public AutoScalingMixin<juce::Component>
{
public:
    explicit ModalOverlayComponent (float alpha) : overlayAlpha (juce::jlimit (0.0f, 1.0f, alpha)) {}

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black.withAlpha (overlayAlpha)); }

private:
    const float overlayAlpha;
};
