#include "ui/widgets/fields/IconTextEditor.h"

namespace
{
/** Redraws in the wanted colour, if one is set, and keeps track of the colour that the drawing has. */
void recolour (juce::Drawable& drawing, juce::Colour& current, juce::Colour wanted)
{
    if (! wanted.isTransparent() && wanted != current && drawing.replaceColour (current, wanted))
        current = wanted;
}
} // namespace

IconTextEditor::IconTextEditor()
{
    for (const int colourId : { focusedIconColourId, iconColourId, clearButtonColourId })
        setColour (colourId, juce::Colours::transparentBlack);

    for (const int colourId : { backgroundColourId, outlineColourId, focusedOutlineColourId })
        setColour (colourId, juce::Colours::transparentBlack);
}

void IconTextEditor::setIcon (const juce::Drawable* drawing, juce::Colour drawnColour)
{
    icon = drawing != nullptr ? drawing->createCopy() : nullptr;
    iconColour = drawnColour;
    resized();
}

void IconTextEditor::setClearButton (const juce::Drawable* drawing, juce::Colour drawnColour)
{
    if (drawing == nullptr)
    {
        removeClearButton();
        return;
    }

    getOrCreateClearButton().setImages (drawing);
    clearImageColour = drawnColour;
}

void IconTextEditor::setPlaceholderText (const juce::String& text)
{
    placeholderText = text;
    repaint();
}

void IconTextEditor::setPlaceholderColour (juce::Colour colour)
{
    placeholderColour = colour;
    repaint();
}

void IconTextEditor::setIconProportion (float proportion)
{
    iconProportion = proportion;
    resized();
}

void IconTextEditor::setFontProportion (float proportion)
{
    fontProportion = proportion;
    resized();
}

juce::Rectangle<float> IconTextEditor::getIconArea() const
{
    const auto height = (float) getHeight();
    const float side = height * iconProportion;
    return { getHorizontalMargin(), (height - side) / 2, side, side };
}

int IconTextEditor::getIconIndent() const
{
    return icon != nullptr ? (int) (getIconArea().getWidth() + 2 * getHorizontalMargin()) : 0;
}

juce::Colour IconTextEditor::getWantedIconColour() const
{
    const auto focusedColour = findColour (focusedIconColourId);
    return hasKeyboardFocus (true) && ! focusedColour.isTransparent() ? focusedColour : findColour (iconColourId);
}

void IconTextEditor::paint (juce::Graphics& g)
{
    if (const auto* button = getClearButton())
        recolour (*button->getNormalImage(), clearImageColour, findColour (clearButtonColourId));

    TextEditor::paint (g);
}

void IconTextEditor::paintOverChildren (juce::Graphics& g)
{
    if (icon != nullptr)
    {
        recolour (*icon, iconColour, getWantedIconColour());
        icon->drawWithin (g, getIconArea(), juce::RectanglePlacement::fillDestination, 1.0f);
    }

    drawPlaceholder (g, placeholderText, placeholderColour);
}
