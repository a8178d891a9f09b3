#pragma once

#include "ui/markup/parsing/MarkupPalette.h"

/** Applies the headings, emphasis, colour tags and forced breaks of one block's lines, and ends each with a line
    break. A style that is left open lasts to the end of the block. */
juce::AttributedString parseAttributedString (const juce::StringArray& lines, const juce::Font& font,
                                              const MarkupPalette& palette);
