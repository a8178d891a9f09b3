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
    list.getHeader().setResizing (gesture->isResizing);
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

// The dragged list goes one place to the left when the overlay's left edge is nearer to the list before it than its
// right edge is to the dragged list's; then one place to the right when its right edge is nearer to the next list's
// than the left edge of the list at the new place is to its own.
int FilterHeaderGestures::findPlaceUnderOverlay (int index) const
{
    const auto lastIndex = strip.getNumLists() - 1;
    const auto& list = [this] (int position) -> const juce::Component& { return strip.getList (position); };
    auto place = index;

    if (index >= 1)
    {
        const auto before = std::max (0, findVisibleNeighbour (index, -1));

        if (std::abs (list (before).getX() - overlay->getX())
            < std::abs (overlay->getRight() - list (index).getRight()))
            place = index - 1;
    }

    if (place < lastIndex)
    {
        const auto after = findVisibleNeighbour (place, 1);
        const auto& next = list (after >= 0 ? after : lastIndex);

        if (std::abs (overlay->getRight() - next.getRight()) < std::abs (list (place).getX() - overlay->getX()))
            ++place;
    }

    return place;
}

// The dragged list itself stands aside: it is hidden under its overlay.
int FilterHeaderGestures::findVisibleNeighbour (int index, int direction) const
{
    for (index += direction; juce::isPositiveAndBelow (index, strip.getNumLists()); index += direction)
        if (const auto& list = strip.getList (index); list.isVisible() && &list != gesture->list)
            return index;

    return -1;
}

void FilterHeaderGestures::endGesture()
{
    if (gesture)
    {
        gesture->list->setAlpha (1.0f);
        gesture->list->getHeader().setResizing (false);
    }

    gesture.reset();
    overlay.reset();
}
