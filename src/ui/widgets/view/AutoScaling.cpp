/*
 * Sizes a component to its design size times its own scale factor, and hands that factor down to
 * children that scale themselves too. Either value can be set first, since each change ends in
 * applySize. Other children are only moved, unless setChildSize is involved.
 */
#include "ui/widgets/view/AutoScaling.h"

void AutoScalingHelper::setDesignSize (int width, int height)
{
    designWidth = width;
    designHeight = height;
    applySize();
}

void AutoScalingHelper::setScale (double newScale)
{
    scaleFactor = newScale;
    applySize();
}

void AutoScalingHelper::setScaleAndPosition (double x, double y, double newScale)
{
    setScale (newScale);
    getComponent().setTopLeftPosition (scaled (x), scaled (y));
}

void AutoScalingHelper::placeScaled (juce::Component& child, double centreX, double centreY) const
{
    // The scale goes first because setCentrePosition works from the child's current size; resizing
    // afterwards would keep the corner and shift the centre.
    passScaleTo (child);
    child.setCentrePosition (scaled (centreX), scaled (centreY));
}

void AutoScalingHelper::setChildPosition (juce::Component& child, double x, double y) const
{
    passScaleTo (child);
    child.setTopLeftPosition (scaled (x), scaled (y));
}

void AutoScalingHelper::setChildSize (juce::Component& child, int width, int height) const
{
    if (auto* scalingChild = dynamic_cast<AutoScalingHelper*> (&child))
    {
        // Written directly, not through setScale, so that the child is resized once, with both
        // values new.
        scalingChild->scaleFactor = scaleFactor;
        scalingChild->setDesignSize (width, height);
    }
    else
    {
        child.setSize (scaled (width), scaled (height));
    }
}

void AutoScalingHelper::setScaledChildBounds (juce::Component& child, double x, double y, int width, int height) const
{
    setChildSize (child, width, height);
    child.setTopLeftPosition (scaled (x), scaled (y));
}

void AutoScalingHelper::applySize()
{
    getComponent().setSize (scaled (designWidth), scaled (designHeight));
}

void AutoScalingHelper::passScaleTo (juce::Component& child) const
{
    if (auto* scalingChild = dynamic_cast<AutoScalingHelper*> (&child))
        scalingChild->setScale (scaleFactor);
}
