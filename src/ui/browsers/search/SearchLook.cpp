/*
 * Draws the search field's background and the open or closed marker of a tree node, both in
 * proportion to the size that JUCE passes in, so neither relies on a fixed pixel size.
 */
#include "ui/browsers/search/SearchLook.h"

void GlobalSearchComponentTextEditorLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height,
                                                                           juce::TextEditor& editor)
{
    constexpr float cornerProportion = 0.45f;

    g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
    g.fillRoundedRectangle (juce::Rectangle (width, height).toFloat(), cornerProportion * (float) height);
}

void GlobalSearchComponentTextEditorLookAndFeel::drawTreeviewPlusMinusBox (juce::Graphics& g,
                                                                           const juce::Rectangle<float>& area,
                                                                           juce::Colour, bool isOpen, bool isMouseOver)
{
    constexpr float hoveredAlpha = 0.7f;

    juce::Path triangle;
    // In unit coordinates with y pointing down, the third corner makes the triangle point down
    // when open and right when closed.
    triangle.addTriangle ({ 0.0f, 0.0f }, { 0.5f, 0.5f }, isOpen ? juce::Point (1.0f, 0.0f) : juce::Point (0.0f, 1.0f));

    const auto room = area.reduced (area.getWidth() / 10, area.getHeight() / 8);
    // An area of 20 by 16 shrinks to 16 by 12, so the square has a side of 12.
    const auto side = std::min (room.getWidth(), room.getHeight());

    g.setColour (juce::Colours::white.withAlpha (isMouseOver ? hoveredAlpha : 1.0f));
    g.fillPath (triangle, triangle.getTransformToScaleToFit (room.withSizeKeepingCentre (side, side), true));
}
