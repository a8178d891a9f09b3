#pragma once

#include "ui/markup/blocks/Block.h"

/** A paragraph. */
class MarkupDisplay::TextBlock final : public Block
{
public:
    TextBlock (const juce::StringArray& lines, const Style& style);

    float getHeightRequired (float width) const override;
    void paint (juce::Graphics&) override;

private:
    const juce::AttributedString text;
};

/** A bullet or a number, and the text that hangs beside it. */
class MarkupDisplay::ListItem final : public Block
{
public:
    ListItem (const juce::String& line, const Style& style);

    float getHeightRequired (float width) const override;
    void paint (juce::Graphics&) override;

private:
    juce::AttributedString label, text;
    int labelLeft = 0, textLeft = 0;
};

/** A note between two coloured bars, with a square of the same colour beside it. */
class MarkupDisplay::AdmonitionBlock final : public Block
{
public:
    AdmonitionBlock (const juce::String& line, const Style& style);

    float getHeightRequired (float width) const override;
    void paint (juce::Graphics&) override;

private:
    const juce::AttributedString text;
    const juce::Colour boxColour;
    const int iconSize, lineWidth, textInset;
};
