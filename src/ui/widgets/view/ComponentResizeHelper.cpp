/*
 * Remembers each child's design size and works out pixels from the owner's current width at every
 * call. Nothing follows the owner by itself, so the placing calls must be repeated at each layout.
 */
#include "ui/widgets/view/ComponentResizeHelper.h"

namespace Halden::juce_ext
{
ComponentResizeHelper::ComponentResizeHelper (const juce::Component& ownerView, int width, int height)
    : owner (ownerView),
      designWidth (width),
      designHeight (height)
{
    jassert (designWidth > 0 && designHeight > 0);
}

ComponentResizeHelper::~ComponentResizeHelper()
{
    for (const auto& [child, size] : designSizes)
        child->removeComponentListener (this);
}

void ComponentResizeHelper::registerComponent (juce::Component& child, bool refresh)
{
    const bool isNew = ! designSizes.contains (&child);

    if (isNew)
        child.addComponentListener (this);

    // Once placed, a child has a scaled size, and recording that would scale it twice: at half
    // size, 100 would become 50 and then 25.
    if (isNew || refresh)
        designSizes[&child] = { child.getWidth(), child.getHeight() };
}

void ComponentResizeHelper::setChildDesignSize (juce::Component& child, int width, int height)
{
    registerComponent (child);
    designSizes[&child] = { width, height };
    applyScaledSize (child);
}

void ComponentResizeHelper::setScaledPosition (juce::Component& child, double centreX, double centreY) const
{
    child.setCentrePosition (scaled (centreX), scaled (centreY));
}

void ComponentResizeHelper::setScaledBounds (juce::Component& child, double centreX, double centreY, bool refresh)
{
    registerComponent (child, refresh);
    applyScaledSize (child);
    setScaledPosition (child, centreX, centreY);
}

void ComponentResizeHelper::setScaledBoundsXY (juce::Component& child, int x, int y)
{
    registerComponent (child);
    const auto size = designSizes.at (&child);
    // Multiplying first keeps the integer ratio from being truncated to 0. At half size, an x of
    // 103 becomes 51, while a width of 103 is rounded to 52.
    child.setBounds (x * owner.getWidth() / designWidth, y * owner.getHeight() / designHeight, scaled (size.width),
                     scaled (size.height));
}

void ComponentResizeHelper::setScaledEdges (juce::Component& child, juce::Rectangle<int> area) const
{
    const auto scaleX = [this] (int x) { return x * owner.getWidth() / designWidth; };
    const auto scaleY = [this] (int y) { return y * owner.getHeight() / designHeight; };
    // The right edge is scaled as a coordinate, not as a width, so neighbours that share an edge
    // at 51 both get 25 at half size.
    child.setBounds (juce::Rectangle<int>::leftTopRightBottom (scaleX (area.getX()), scaleY (area.getY()),
                                                               scaleX (area.getRight()), scaleY (area.getBottom())));
}

void ComponentResizeHelper::applyScaledSize (juce::Component& child) const
{
    const auto size = designSizes.at (&child);
    child.setSize (scaled (size.width), scaled (size.height));
}

void ComponentResizeHelper::componentBeingDeleted (juce::Component& child)
{
    // Without this, the destructor would call a child that no longer exists.
    designSizes.erase (&child);
}
} // namespace Halden::juce_ext
