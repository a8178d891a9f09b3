#pragma once

#include "ui/look/Drawing.h"
#include "ui/widgets/view/AutoScaling.h"

/** A plain rounded panel. Its corner radius is not scaled. */
class MyPopUpComponent : public AutoScalingMixin<juce::Component>
{
public:
    MyPopUpComponent (juce::Colour fill, float radius) : fillColour (fill), cornerRadius (radius) {}

    void paint (juce::Graphics& g) override { Drawing::fillRounded (g, getLocalBounds(), fillColour, cornerRadius); }

private:
    const juce::Colour fillColour;
    const float cornerRadius;
};
