/*
 * Draws a module's picture, dims it under the mouse, and turns gestures into actions: a drag goes
 * to the enclosing drag container, a double click to the owner's callback.
 */
#include "ui/editor/selector/ModuleTile.h"

namespace
{
constexpr float hoveredAlpha = 0.9f;
}

ModuleTile::ModuleTile (const ModuleDescription& description, const CachedResampledImage& snapshot)
    : Component (description.name),
      module (description.id),
      picture (snapshot)
{
}

void ModuleTile::paint (juce::Graphics& g)
{
    // Scales the picture to fit the tile with its proportions kept.
    const juce::RectanglePlacement placement (juce::RectanglePlacement::centred);
    picture.drawWhole (g, placement.appliedTo (picture.getImage().getBounds(), getLocalBounds()));
}

void ModuleTile::mouseEnter (const juce::MouseEvent&)
{
    setAlpha (hoveredAlpha);
}

void ModuleTile::mouseExit (const juce::MouseEvent&)
{
    setAlpha (1.0f);
}

void ModuleTile::mouseDrag (const juce::MouseEvent& event)
{
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);

    // Drag events keep coming while the mouse moves, so a running drag is left alone. Given an
    // empty image, JUCE drags a snapshot of the tile.
    if (container != nullptr && ! container->isDragAndDropActive())
        container->startDragging (static_cast<int> (module), this, juce::ScaledImage(), false, nullptr, &event.source);
}

void ModuleTile::mouseDoubleClick (const juce::MouseEvent&)
{
    if (onDoubleClick)
        onDoubleClick();
}
