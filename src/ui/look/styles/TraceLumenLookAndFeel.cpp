#include "ui/look/styles/TraceLumenLookAndFeel.h"

#include "ui/look/Drawing.h"

namespace
{
constexpr float cornerProportion = 0.45f;
constexpr float sortBoxDesignHeight = 36.0f;

// The arrows are drawn on a grid that is this high, with its origin at their left edge and the box's middle.
constexpr float arrowGridHeight = 65.0f;
constexpr float arrowThickness = 2.0f;
constexpr float choiceArrowsFromRight = 33.0f;
constexpr float sortArrowsFromRight = 40.0f;

constexpr juce::uint32 transparent = 0x00000000;

juce::Path makeChoiceArrows()
{
    auto arrows = Drawing::makeChevron ({ 0.0f, -3.5f }, { 6.0f, -9.5f }, { 12.0f, -3.5f });
    arrows.addPath (Drawing::makeChevron ({ 0.0f, 3.5f }, { 6.0f, 9.5f }, { 12.0f, 3.5f }));
    return arrows;
}

juce::Path makeSortArrows()
{
    auto up = Drawing::makeChevron ({ 0.0f, -3.5f }, { 5.5f, -9.5f }, { 11.0f, -3.5f });
    up.startNewSubPath (5.5f, 6.5f);
    up.lineTo (5.5f, -9.5f);

    auto arrows = up;
    arrows.addPath (up, juce::AffineTransform::verticalFlip (0.0f).translated (12.0f, 0.0f));
    return arrows;
}

void drawArrows (juce::Graphics& g, juce::Path arrows, float distanceFromRight, juce::Rectangle<float> area)
{
    const float unit = area.getHeight() / arrowGridHeight;
    const float x = std::max (area.getWidth() - distanceFromRight * unit, 0.0f);

    arrows.applyTransform (juce::AffineTransform::scale (unit).translated (x, area.getCentreY()));
    g.strokePath (arrows, juce::PathStrokeType (arrowThickness * unit));
}
} // namespace

TraceLumenTextEditorLookAndFeel::TraceLumenTextEditorLookAndFeel()
{
    constexpr juce::uint32 softWhite = 0xbfffffff;

    setColours ({
        { juce::TextEditor::backgroundColourId, 0xff202020 },
        { juce::TextEditor::textColourId, softWhite },
        { juce::TextEditor::highlightColourId, softWhite },
        { juce::TextEditor::highlightedTextColourId, softWhite },
        { juce::TextEditor::outlineColourId, transparent },
        { juce::TextEditor::focusedOutlineColourId, transparent },
        { juce::TextEditor::shadowColourId, transparent },
    });
}

void TraceLumenTextEditorLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height,
                                                                juce::TextEditor& editor)
{
    Drawing::fillRounded (g, { width, height }, editor.findColour (juce::TextEditor::backgroundColourId),
                          (float) height * cornerProportion);
}

TraceLumenSortLookAndFeel::TraceLumenSortLookAndFeel()
{
    constexpr juce::uint32 outline = 0xff4c4c4c;

    setColours ({
        { juce::ComboBox::backgroundColourId, transparent },
        { juce::ComboBox::textColourId, 0xffffffff },
        { juce::ComboBox::outlineColourId, outline },
        { juce::ComboBox::buttonColourId, transparent },
        { juce::ComboBox::focusedOutlineColourId, outline },
    });
}

void TraceLumenSortLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                              juce::ComboBox& box)
{
    const juce::Rectangle<int> area (width, height);
    const float radius = (float) height * cornerProportion;
    Drawing::fillRounded (g, area, box.findColour (juce::ComboBox::backgroundColourId), radius);
    Drawing::outlineRounded (g, area, box.findColour (juce::ComboBox::outlineColourId), radius);

    g.setColour (Drawing::fadedIfDisabled (box.findColour (juce::ComboBox::arrowColourId), box));

    if (DrawingProperty::isFlagSet (box, DrawingProperty::drawChoiceArrows))
        drawArrows (g, makeChoiceArrows(), choiceArrowsFromRight, area.toFloat());
    else if (DrawingProperty::isFlagSet (box, DrawingProperty::drawSortArrows))
        drawArrows (g, makeSortArrows(), sortArrowsFromRight, area.toFloat());
}

juce::Font TraceLumenSortLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    return makeInterRegularFont ((float) box.getHeight() / sortBoxDesignHeight);
}

void TraceLumenSortLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setJustificationType (juce::Justification::centred);
    label.setBounds (1, 1, box.getWidth(), box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}

juce::Font TraceLumenSortLookAndFeel::getPopupMenuFont()
{
    return makeInterRegularFont (1.0f);
}

juce::SharedResourcePointer<TraceLumenTextEditorLookAndFeel> getSharedTraceLumenTextEditorLookAndFeel()
{
    return {};
}

juce::SharedResourcePointer<TraceLumenSortLookAndFeel> getSharedTraceLumenSortLookAndFeel()
{
    return {};
}
