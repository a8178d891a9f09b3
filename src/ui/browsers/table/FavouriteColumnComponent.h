#pragma once

#include "ui/browsers/BrowserLibrary.h"

/** A table as its hearts see it. */
class BrowserInterface
{
public:
    virtual ~BrowserInterface() = default;

    /** With notify, the other views are told. */
    virtual void favouriteToggled (const BrowserItem&, bool favourite, bool notify) = 0;
    virtual bool isFavourite (const BrowserItem&) const = 0;
};

namespace PresetBrowserUtils
{
/** The heart of one row: filled for a favourite, and otherwise an outline that shows only under the mouse. */
class FavouriteColumnComponent final : public juce::Component
{
public:
    explicit FavouriteColumnComponent (BrowserInterface&);

    void setRow (const BrowserItem& rowItem);
    void updateVisibility (bool isHovered) { button.setVisible (isHovered || button.getToggleState()); }
    void setHighlighted (bool shouldBeHighlighted);

    void resized() override;

private:
    BrowserInterface& browser;
    BrowserItem item;
    std::optional<bool> isHighlighted;
    juce::DrawableButton button { "favourite button", juce::DrawableButton::ImageFitted };
};
} // namespace PresetBrowserUtils
