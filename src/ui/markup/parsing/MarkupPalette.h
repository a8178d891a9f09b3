#pragma once

#include <juce_graphics/juce_graphics.h>

/** The colours that markup can name, whatever the case. The name "default" stands for plain text. */
class MarkupPalette
{
public:
    /** The standard names, without a "default". */
    MarkupPalette();

    /** Only these names. Their values are read by MarkupSyntax::parseHexColour. */
    explicit MarkupPalette (const juce::StringPairArray& colours);

    bool contains (const juce::String& name) const { return table.containsKey (name); }

    /** The default colour for a name that is missing. */
    juce::Colour getColour (const juce::String& name) const { return parseColour (table[name]); }
    juce::Colour parseColour (const juce::String& text) const;

    /** Black unless the table says otherwise. */
    juce::Colour getDefaultColour() const;

private:
    juce::StringPairArray table;
};
