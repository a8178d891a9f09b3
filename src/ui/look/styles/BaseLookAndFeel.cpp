/*
 * Draws the everyday controls, with sizes taken mostly from the height of the component, so that
 * they scale with it. Colours are looked up through the component at each call, apart from the
 * progress text, which takes its colour from the scheme. Backgrounds and outlines go through the
 * shared Drawing helpers, the fill first and the outline over it. Hover and focus are asked of the
 * component itself where JUCE does not pass them in.
 */
#include "ui/look/styles/BaseLookAndFeel.h"

#include "ui/look/Drawing.h"

namespace
{
// A plain button reaches this cap at a height of about 23 pixels, since 0.6 * 24 is already 14.4.
constexpr float maxButtonFontHeight = 14.0f;
constexpr float specialButtonFontProportion = 0.465f;

// A combo box is drawn on a grid that is this high.
constexpr float comboBoxDesignHeight = 24.0f;
constexpr float comboBoxTextMargin = 30.0f;
constexpr float comboBoxArrowFromRight = 20.0f;
constexpr float comboBoxArrowZoneWidth = 16.0f;

constexpr float columnHoverAlpha = 0.625f;
constexpr float columnFontProportion = 0.75f;

constexpr float circularProgressFontProportion = 0.18f;
constexpr float linearProgressFontProportion = 0.6f;
} // namespace

float BaseLookAndFeel::getButtonFontHeight (const juce::TextButton& button, int buttonHeight, float proportion)
{
    const float height = (float) buttonHeight * proportion;

    // The button's own proportion multiplies the given one and lifts the cap. A plain button 40
    // pixels high gets 14, but with an own proportion of 0.75 it gets 40 * 0.6 * 0.75 = 18.
    if (const auto ownProportion = DrawingProperty::getFloat (button, DrawingProperty::textButtonFontProportion))
        return height * *ownProportion;

    return std::min (height, maxButtonFontHeight);
}

juce::Font BaseLookAndFeel::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    // The flag brings bold type and a smaller share of the height; the cap and the button's own
    // proportion apply as for plain buttons.
    if (DrawingProperty::isFlagSet (button, DrawingProperty::textButtonSpecialFont))
        return makeDefaultFont (getButtonFontHeight (button, buttonHeight, specialButtonFontProportion),
                                juce::Font::bold);

    return makeDefaultFont (getButtonFontHeight (button, buttonHeight, plainButtonFontProportion));
}

void BaseLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int, int, juce::TextEditor& editor)
{
    auto colour = editor.findColour (juce::TextEditor::backgroundColourId);

    // A disabled editor is filled with a colour halfway between its background and its outline.
    if (! editor.isEnabled())
        colour = colour.interpolatedWith (editor.findColour (juce::TextEditor::outlineColourId), 0.5f);

    Drawing::fillRounded (g, editor.getLocalBounds(), colour);
}

void BaseLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int, int, juce::TextEditor& editor)
{
    // Hovering lights the outline just as focus does, but an editor that is read-only or disabled
    // never lights up. Passing true counts focus held by a child component too.
    const bool isActive =
        (editor.hasKeyboardFocus (true) || editor.isMouseOver()) && ! editor.isReadOnly() && editor.isEnabled();
    const int colourId = isActive ? juce::TextEditor::focusedOutlineColourId : juce::TextEditor::outlineColourId;

    Drawing::outlineRounded (g, editor.getLocalBounds(), editor.findColour (colourId));
}

void BaseLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                    juce::ComboBox& box)
{
    using juce::ComboBox;

    // Passing true counts the children: the label covers most of the box, and the hover look would
    // vanish over it otherwise.
    const bool isHovered = box.isMouseOver (true);
    const juce::Rectangle<int> area (width, height);
    Drawing::fillRounded (g, area,
                          box.findColour (isHovered ? ComboBox::buttonColourId : ComboBox::backgroundColourId));
    Drawing::outlineRounded (g, area,
                             box.findColour (isHovered ? ComboBox::focusedOutlineColourId : ComboBox::outlineColourId));

    // One grid unit in pixels: 1 for a box 24 high, 1.5 for one 36 high.
    const float unit = (float) box.getHeight() / comboBoxDesignHeight;
    // In a box of 100 by 24 the zone runs from x = 80 to 96, and the arrow inside it from 83 to 93
    // with its tip at y = 15.
    const juce::Rectangle<int> zone ((int) ((float) width - comboBoxArrowFromRight * unit), 0,
                                     (int) (comboBoxArrowZoneWidth * unit), height);
    const auto centre = zone.getCentre().toFloat();
    const auto arrow = Drawing::makeChevron ({ (float) zone.getX() + 3.0f * unit, centre.y - 2.0f * unit },
                                             { centre.x, centre.y + 3.0f * unit },
                                             { (float) zone.getRight() - 3.0f * unit, centre.y - 2.0f * unit });

    // This alpha replaces the colour's own, so a translucent arrow colour has no effect on how
    // faint the arrow is.
    g.setColour (box.findColour (ComboBox::arrowColourId).withAlpha (box.isEnabled() ? 0.9f : 0.2f));
    g.strokePath (arrow, juce::PathStrokeType (2.0f * unit));
}

void BaseLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The text ends before the arrow zone: in a box of 100 by 24 the label is 70 wide and the zone
    // starts at 80. The pixel left free above and below keeps the label off the outline.
    const float margin = (float) box.getHeight() / comboBoxDesignHeight * comboBoxTextMargin;
    label.setBounds (0, 1, (int) ((float) box.getWidth() - margin), box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}

void BaseLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    drawLabelInColour (g, label, label.findColour (juce::Label::textColourId));
}

void BaseLookAndFeel::drawLabelInColour (juce::Graphics& g, juce::Label& label, juce::Colour textColour)
{
    const auto background = label.findColour (juce::Label::backgroundColourId);
    auto outline = Drawing::fadedIfDisabled (label.findColour (juce::Label::outlineColourId), label);

    Drawing::fillRounded (g, label.getLocalBounds(), background);

    // While a label is being edited, its editor shows the text, so drawing it here would show it
    // twice.
    if (! label.isBeingEdited())
    {
        const auto font = getLabelFont (label);
        const auto textArea = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());
        // As many whole lines as fit, but at least one, so that a label lower than its font still
        // shows text. An area 40 high with a font height of 14 gives 2.
        const int maxLines = std::max (1, (int) ((float) textArea.getHeight() / font.getHeight()));

        g.setColour (Drawing::fadedIfDisabled (textColour, label));
        g.setFont (font);
        g.drawFittedText (label.getText(), textArea, label.getJustificationType(), maxLines,
                          label.getMinimumHorizontalScale());
    }
    else if (! label.isEnabled())
    {
        // Gives the outline the background's colour, so that it does not stand out on a disabled
        // label in editing.
        outline = background;
    }

    Drawing::outlineRounded (g, label.getLocalBounds(), outline);
}

void BaseLookAndFeel::drawTableHeaderColumn (juce::Graphics& g, juce::TableHeaderComponent& header,
                                             const juce::String& columnName, int, int width, int height,
                                             bool isMouseOver, bool isMouseDown, int columnFlags)
{
    using Header = juce::TableHeaderComponent;

    const auto highlight = header.findColour (Header::highlightColourId);

    // Pressing wins over hovering. With neither, nothing is filled and the header's background
    // shows.
    if (isMouseDown)
        g.fillAll (highlight);
    else if (isMouseOver)
        g.fillAll (highlight.withMultipliedAlpha (columnHoverAlpha));

    auto area = juce::Rectangle<int> (width, height).reduced (4, 0);
    g.setColour (header.findColour (Header::textColourId));

    if ((columnFlags & (Header::sortedForwards | Header::sortedBackwards)) != 0)
    {
        // Y grows downwards, so a negative tip points up: forwards is up, backwards is down. Only
        // the ratio of the triangle's sides counts, as it is scaled to fit below.
        const float tipY = (columnFlags & Header::sortedForwards) != 0 ? -0.8f : 0.8f;
        // Taking the arrow's strip out of the area first keeps the column name from running under
        // it.
        const auto arrowArea = area.removeFromRight (height / 2).reduced (2);

        juce::Path arrow;
        arrow.addTriangle (0.0f, 0.0f, 0.5f, tipY, 1.0f, 0.0f);
        g.fillPath (arrow, arrow.getTransformToScaleToFit (arrowArea.toFloat(), true));
    }

    g.setFont (makeDefaultFont (columnFontProportion * (float) height, juce::Font::bold));
    g.drawFittedText (columnName, area, juce::Justification::centredLeft, 1, 1.0f);
}

void BaseLookAndFeel::drawProgressBar (juce::Graphics& g, juce::ProgressBar& bar, int width, int height,
                                       double progress, const juce::String& textToShow)
{
    // The base class gets an empty text, so that it draws the bar alone and the text can follow in
    // this class's own size and colour.
    LookAndFeel_V4::drawProgressBar (g, bar, width, height, progress, {});

    if (textToShow.isEmpty())
        return;

    juce::Rectangle<int> textArea (width, height);

    // A square bar is taken for a circular one. At 100 pixels high its text is 18 high; a linear
    // bar 20 high gets 12.
    if (bar.getWidth() == bar.getHeight())
    {
        g.setFont (makeDefaultFont (circularProgressFontProportion * (float) height, juce::Font::italic));
        textArea.reduce (2, 2);
    }
    else
    {
        // Sets just the height, and keeps the typeface that the context already has.
        g.setFont (linearProgressFontProportion * (float) height);
    }

    g.setColour (getSchemeColour (ColourScheme::menuText));
    g.drawText (textToShow, textArea, juce::Justification::centred, false);
}
