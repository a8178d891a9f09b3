#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Scaling for components that are not editor views: each carries its own design size, and gets its scale from the
    parent that places it. Every product is truncated. Derive from AutoScalingMixin to use it. */
class AutoScalingHelper
{
public:
    virtual ~AutoScalingHelper() = default;

    virtual juce::Component& getComponent() = 0;

    int getDesignWidth() const { return designWidth; }
    int getDesignHeight() const { return designHeight; }
    double getScale() const { return scaleFactor; }
    int scaled (double designValue) const { return (int) (designValue * scaleFactor); }

    /** These size this component to its design size times its scale. */
    void setDesignSize (int width, int height);
    void setScale (double newScale);
    void setScaleAndPosition (double x, double y, double newScale);

    // These take design coordinates. An auto-scaling child also takes this component's scale.

    /** Moves the child's centre. */
    void placeScaled (juce::Component& child, double centreX, double centreY) const;

    /** Moves the child's top-left corner. */
    void setChildPosition (juce::Component& child, double x, double y) const;

    void setChildSize (juce::Component& child, int width, int height) const;
    void setScaledChildBounds (juce::Component& child, double x, double y, int width, int height) const;

private:
    void applySize();
    void passScaleTo (juce::Component& child) const;

    int designWidth = 0, designHeight = 0;
    double scaleFactor = 1.0;
};

template <typename Base>
class AutoScalingMixin : public Base, public AutoScalingHelper
{
public:
    using Base::Base;

    juce::Component& getComponent() override { return *this; }
};
