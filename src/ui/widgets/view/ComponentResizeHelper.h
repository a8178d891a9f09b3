#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

namespace Halden::juce_ext
{
/** Places a view's children at design coordinates times the view's scale, which is its width over its design width.

    A child's design size is the size that it has when it is first placed. Products are rounded, except where stated.
*/
class ComponentResizeHelper : private juce::ComponentListener
{
public:
    ComponentResizeHelper (const juce::Component& owner, int designWidth, int designHeight);
    ~ComponentResizeHelper() override;

    double getScale() const { return (double) owner.getWidth() / designWidth; }
    int getDesignWidth() const { return designWidth; }
    int getDesignHeight() const { return designHeight; }

    /** Records the child's current size as its design size: on first sight, or again when refreshing. */
    void registerComponent (juce::Component& child, bool refresh = false);

    /** Gives the child a new design size, and that size scaled. It does not move. */
    void setChildDesignSize (juce::Component& child, int width, int height);

    /** Moves the child's centre, without resizing it. */
    void setScaledPosition (juce::Component& child, double centreX, double centreY) const;

    /** Scales the child and moves its centre. */
    void setScaledBounds (juce::Component& child, double centreX, double centreY, bool refresh = false);

    /** Scales the child and moves its top-left corner, each coordinate by its own axis' ratio and truncated. */
    void setScaledBoundsXY (juce::Component& child, int x, int y);

    /** Puts the child's four edges where setScaledBoundsXY puts a top-left corner, so that children which meet by
        design meet in pixels too, at every scale. */
    void setScaledEdges (juce::Component& child, juce::Rectangle<int> area) const;

private:
    struct Size
    {
        int width, height;
    };

    int scaled (double designValue) const { return juce::roundToInt (getScale() * designValue); }
    void applyScaledSize (juce::Component& child) const;
    void componentBeingDeleted (juce::Component& child) override;

    const juce::Component& owner;
    const int designWidth, designHeight;
    std::map<juce::Component*, Size> designSizes;

    JUCE_DECLARE_NON_COPYABLE (ComponentResizeHelper)
};
} // namespace Halden::juce_ext
