/*
 * Paints the selector's search field and tile labels with rounded backgrounds, taking the colours
 * from the component being drawn. JUCE calls these overrides during painting, and they keep no
 * state between calls.
 */
#include "ui/editor/selector/SelectorLookAndFeels.h"

#include "ui/look/Drawing.h"

namespace
{
// A fixed radius for the field, used by both fill and outline so that their corners coincide. The
// label's radius follows its height instead: 24 pixels give 4.8.
constexpr float fieldCornerRadius = 2.0f;
constexpr float labelCornerProportion = 0.2f;
} // namespace

void ModuleSelectorComponent::RoundedSearchBarLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width,
                                                                                     int height,
                                                                                     juce::TextEditor& field)
{
    Drawing::fillRounded (g, { width, height }, field.findColour (juce::TextEditor::backgroundColourId),
                          fieldCornerRadius);
}

void ModuleSelectorComponent::RoundedSearchBarLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width,
                                                                                  int height, juce::TextEditor& field)
{
    if (! field.isEnabled())
        return;

    // Passing true also counts focus held by a child of the field.
    const auto colourId =
        field.hasKeyboardFocus (true) ? juce::TextEditor::focusedOutlineColourId : juce::TextEditor::outlineColourId;
    Drawing::outlineRounded (g, { width, height }, field.findColour (colourId), fieldCornerRadius);
}

void ModuleSelectorComponent::RoundedLabelLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto bounds = label.getLocalBounds();
    Drawing::fillRounded (g, bounds, label.findColour (juce::Label::backgroundColourId),
                          labelCornerProportion * (float) label.getHeight());

    const auto font = getLabelFont (label);
    const auto textArea = getLabelBorderSize (label).subtractedFrom (bounds);
    // As many whole lines as fit, but at least one: a 24 pixel area with a 12 pixel font gives
    // two, while a 10 pixel area would give 0 and is raised to 1.
    const int maxLines = std::max (1, (int) ((float) textArea.getHeight() / font.getHeight()));

    g.setFont (font);
    g.setColour (Drawing::fadedIfDisabled (label.findColour (juce::Label::textColourId), label));
    g.drawFittedText (label.getText(), textArea, label.getJustificationType(), maxLines,
                      label.getMinimumHorizontalScale());

    g.setColour (Drawing::fadedIfDisabled (label.findColour (juce::Label::outlineColourId), label));
    g.drawRect (bounds);
}
