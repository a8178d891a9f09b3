/*
 * Makes the title behave as a link. A press on the title is remembered, a drag cancels it, and a
 * release that still counts as a click calls headerClicked and then recolours the title.
 */
#include "ui/panels/base/AnalysedModule.h"

#include "ui/panels/controls/PanelColours.h"

namespace
{
constexpr int clickMarginX = 4;
constexpr int clickMarginY = 2;
constexpr int clickTimeLimitMs = 250;
constexpr int clickDistanceLimit = 5;

constexpr float hoverMarkInsetY = 4.0f;
constexpr float hoverMarkRadius = 8.0f;
} // namespace

void AnalysedModule::paint (juce::Graphics& g)
{
    IdentifiableModule::paint (g);

    if (! hovered || ! isModuleOn() || isShownInAnalyser())
        return;

    // The mark's inset and radius are design pixels, while the click area is already in the
    // panel's own pixels.
    const auto scale = (float) getScale();
    g.setColour (PanelColours::titleHover);
    g.fillRoundedRectangle (
        getHeaderClickArea().toFloat().reduced (getHoverMarkInset() * scale, hoverMarkInsetY * scale),
        hoverMarkRadius * scale);
}

void AnalysedModule::refreshView()
{
    IdentifiableModule::refreshView();
    getTitleLabel().setColour (juce::Label::textColourId,
                               isTitleLit() ? PanelColours::litTitle : PanelColours::caption);
}

void AnalysedModule::mouseDrag (const juce::MouseEvent& event)
{
    // A cancelled press stays cancelled, even if the pointer returns to the title before the
    // release.
    if (event.mouseWasDraggedSinceMouseDown())
        pressed = false;
}

void AnalysedModule::mouseUp (const juce::MouseEvent& event)
{
    // Either condition is enough: a press of 400 ms that moved 3 pixels is a click, one that moved
    // 10 is not.
    const bool isClick =
        event.getLengthOfMousePress() < clickTimeLimitMs || event.getDistanceFromDragStart() < clickDistanceLimit;

    // The exchange comes first so that the press is cleared whatever the other conditions say.
    if (std::exchange (pressed, false) && isClick && isModuleOn())
    {
        headerClicked();
        refreshView();
    }
}

juce::Rectangle<int> AnalysedModule::getHeaderClickArea() const
{
    return getTitleLabel().getBounds().expanded (clickMarginX, clickMarginY);
}

void AnalysedModule::setHovered (bool isHovered)
{
    if (std::exchange (hovered, isHovered) != isHovered)
        repaint (getHeaderClickArea());
}
