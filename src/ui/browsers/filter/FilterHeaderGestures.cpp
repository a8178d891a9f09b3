#include "ui/browsers/filter/FilterHeaderGestures.h"

namespace
{
constexpr int cancelDistance = 50;
constexpr float snapshotScale = 2.0f, overlayAlpha = 0.8f;

BrowserFilterListComponent& getListOf (const juce::MouseEvent& event)
{
    return *event.eventComponent->findParentComponentOfClass<BrowserFilterListComponent>();
}
} // namespace

void FilterHeaderGestures::mouseDown (const juce::MouseEvent& event)
{
    auto& list = getListOf (event);

    if (event.mods.isPopupMenu())
        return strip.showMenu (list.getColumnId());

    gesture = Gesture { &list, list.getHeader().isOnRightEdge (event.x), event.getEventRelativeTo (&strip).x,
                        strip.indexOfColumn (list.getColumnId()), list.getBounds() };
}

void FilterHeaderGestures::mouseDrag (const juce::MouseEvent& event)
{
    if (! gesture || ! event.mouseWasDraggedSinceMouseDown())
        return;

    const auto position = event.getEventRelativeTo (&strip).getPosition();
    const auto distance = position.x - gesture->pressX;
    const auto columnId = gesture->list->getColumnId();

    if (gesture->isResizing)
    {
        strip.setColumnWidth (columnId, gesture->startBounds.getWidth() + distance);
    }
    else if (position.y < -cancelDistance || position.y >= strip.getHeight() + cancelDistance)
    {
        strip.moveColumn (columnId, gesture->startIndex);
        endGesture();
    }
    else
    {
        dragListTo (gesture->startBounds.getX() + distance);
    }
}

void FilterHeaderGestures::mouseDoubleClick (const juce::MouseEvent& event)
{
    if (auto& list = getListOf (event); list.getHeader().isOnRightEdge (event.x))
        strip.resizeColumnToFit (list.getColumnId());
}

void FilterHeaderGestures::dragListTo (int x)
{
    auto& list = *gesture->list;

    if (overlay == nullptr)
    {
        overlay = std::make_unique<juce::ImageComponent>();
        overlay->setImage (list.createComponentSnapshot (list.getLocalBounds(), true, snapshotScale));
        overlay->setAlpha (overlayAlpha);
        strip.addAndMakeVisible (*overlay);
        list.setAlpha (0.0f);
    }

    overlay->setBounds (list.getBounds().withX (std::clamp (x, 0, strip.getWidth() - list.getWidth())));

    for (int step = 0; step < strip.getNumLists(); ++step)
        strip.moveColumn (list.getColumnId(), findPlaceUnderOverlay (strip.indexOfColumn (list.getColumnId())));
}

// A list changes places with a neighbour once the overlay is nearer to where that would put it.
int FilterHeaderGestures::findPlaceUnderOverlay (int index) const
{
    const auto distanceFromPlace = std::abs (overlay->getX() - strip.getList (index).getX());

    if (const auto before = findVisibleNeighbour (index, -1); before >= 0)
        if (std::abs (overlay->getX() - strip.getList (before).getX()) < distanceFromPlace)
            return before;

    if (const auto after = findVisibleNeighbour (index, 1); after >= 0)
        if (std::abs (overlay->getRight() - strip.getList (after).getRight()) < distanceFromPlace)
            return after;

    return index;
}

int FilterHeaderGestures::findVisibleNeighbour (int index, int direction) const
{
    for (index += direction; juce::isPositiveAndBelow (index, strip.getNumLists()); index += direction)
        if (strip.getList (index).isVisible())
            return index;

    return -1;
}

void FilterHeaderGestures::endGesture()
{
    if (gesture)
        gesture->list->setAlpha (1.0f);

    gesture.reset();
    overlay.reset();
}
