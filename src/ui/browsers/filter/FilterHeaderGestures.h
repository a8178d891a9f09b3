#pragma once

#include "ui/browsers/filter/BrowserFilterComponent.h"

/** The mouse on the headers of a filter strip: a drag moves a list, or resizes it from its right edge; a double click
    there fits it; a right click opens the menu. */
class FilterHeaderGestures final : public juce::MouseListener
{
public:
    explicit FilterHeaderGestures (BrowserFilterComponent& owner) : strip (owner) {}

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override { endGesture(); }
    void mouseDoubleClick (const juce::MouseEvent&) override;

private:
    struct Gesture
    {
        BrowserFilterListComponent* list;
        bool isResizing;
        int pressX, startIndex; // positions are the strip's
        juce::Rectangle<int> startBounds;
    };

    void dragListTo (int x);
    int findPlaceUnderOverlay (int index) const;
    int findVisibleNeighbour (int index, int direction) const;
    void endGesture();

    BrowserFilterComponent& strip;
    std::optional<Gesture> gesture;
    std::unique_ptr<juce::ImageComponent> overlay; // stands in for the dragged list
};
