#pragma once

#include "ui/look/Fonts.h"
#include "ui/markup/parsing/MarkupPalette.h"
#include "ui/markup/parsing/MarkupSyntax.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** Shows markup or Markdown as a scrolling column of blocks. Every new text rebuilds them all, so it suits short
    pages. A click on a block with a link opens it, if it is a web or mail address. Message thread only. */
class MarkupDisplay : public juce::Component, public MarkupSyntax
{
public:
    /** Turns the file names of images into pictures. */
    class FileSource
    {
    public:
        virtual ~FileSource() = default;

        /** Null when there is no such file. */
        virtual std::unique_ptr<juce::Drawable> getDrawable (const juce::String& fileName) = 0;
    };

    /** Sizes are in pixels. */
    struct Style
    {
        juce::Font font = makeDefaultFont (15.0f);
        MarkupPalette palette;
        juce::Colour backgroundColour = juce::Colours::white;
        int margin = 20;

        int listIndentPerCharacter = 15, listLabelWidth = 30;
        int admonitionIconSize = 20, admonitionInset = 10, admonitionLineWidth = 2;

        juce::Colour tableCellColour = palette.getColour ("lightgray");
        juce::Colour tableHeaderColour = palette.getColour ("lightcyan");
        int tableCellInset = 10, tableCellGap = 2;

        FileSource* fileSource = nullptr;
    };

    class Block;
    class TextBlock;
    class ListItem;
    class AdmonitionBlock;
    class ImageBlock;
    class TableBlock;

    MarkupDisplay();
    ~MarkupDisplay() override;

    void setMarkupString (const juce::String& markup);
    void setMarkdownString (const juce::String& markdown) { setMarkupString (convertMarkdownToMarkup (markdown)); }

    /** Replaces all the named colours, and applies them at once. */
    void setColours (const juce::StringPairArray& colours);

    /** The font, like the rest of the style, applies from the next text on. */
    void setFont (const juce::Font& font) { style.font = font; }
    Style& getStyle() { return style; }

    /** It scrolls vertically, at first without a scroll bar. */
    juce::Viewport& getViewport() { return viewport; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    std::unique_ptr<Block> createBlock (const BlockSource& source) const;

    juce::String markupText;
    Style style;
    juce::Component content;
    juce::Viewport viewport;
    std::vector<std::unique_ptr<Block>> blocks;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MarkupDisplay)
};
