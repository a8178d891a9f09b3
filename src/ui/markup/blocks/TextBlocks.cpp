/*
 * Implements the blocks made mainly of text: paragraphs, list items and admonitions. Each parses
 * its line or lines into attributed text once, at construction, then lays it out for the height at
 * a given width and draws it into its bounds. The insets in getHeightRequired have to equal those
 * in paint, or the text wraps differently from what was measured and may be cut off.
 */
#include "ui/markup/blocks/TextBlocks.h"

#include "ui/markup/parsing/InlineMarkup.h"

MarkupDisplay::TextBlock::TextBlock (const juce::StringArray& lines, const Style& style)
    : text (parseAttributedString (lines, style.font, style.palette))
{
}

float MarkupDisplay::TextBlock::getHeightRequired (float width) const
{
    return layOut (text, width).getHeight();
}

void MarkupDisplay::TextBlock::paint (juce::Graphics& g)
{
    text.draw (g, getLocalBounds().toFloat());
}

MarkupDisplay::ListItem::ListItem (const juce::String& line, const Style& style)
{
    const auto item = parseListItem (line);

    label.append (item.label, style.font, style.palette.getDefaultColour());
    text = parseAttributedString (item.text, style.font, style.palette);
    // With the default style, an indent of 2 characters puts the label at 30 and the text at 60.
    labelLeft = item.indentCharacters * style.listIndentPerCharacter;
    textLeft = labelLeft + style.listLabelWidth;
}

float MarkupDisplay::ListItem::getHeightRequired (float width) const
{
    return layOut (text, width - (float) textLeft).getHeight();
}

void MarkupDisplay::ListItem::paint (juce::Graphics& g)
{
    label.draw (g, getLocalBounds().withTrimmedLeft (labelLeft).toFloat());
    text.draw (g, getLocalBounds().withTrimmedLeft (textLeft).toFloat());
}

// The text starts after the first ": ", and a line without one gives an empty note. The colour is
// looked up from the whole line.
MarkupDisplay::AdmonitionBlock::AdmonitionBlock (const juce::String& line, const Style& style)
    : text (parseAttributedString (line.fromFirstOccurrenceOf (": ", false, false), style.font, style.palette)),
      boxColour (style.palette.getColour (getAdmonitionColourName (line))),
      iconSize (style.admonitionIconSize),
      lineWidth (style.admonitionLineWidth),
      textInset (style.admonitionLineWidth + style.admonitionInset)
{
}

float MarkupDisplay::AdmonitionBlock::getHeightRequired (float width) const
{
    // With the default sizes the inset is 2 + 10 = 12, so a width of 560 leaves 560 - 44 = 516 for
    // the text. The square sets the least height.
    return std::max ((float) iconSize, layOut (text, width - (float) (iconSize + 2 * textInset)).getHeight());
}

void MarkupDisplay::AdmonitionBlock::paint (juce::Graphics& g)
{
    g.setColour (boxColour);
    g.fillRect (0, 0, iconSize, iconSize);
    g.fillRect (iconSize, 0, lineWidth, getHeight());
    g.fillRect (getWidth() - lineWidth, 0, lineWidth, getHeight());

    text.draw (g, getLocalBounds().withTrimmedLeft (iconSize).reduced (textInset, 0).toFloat());
}
