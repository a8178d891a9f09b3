#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <string_view>
#include <vector>

/** The content of the first block that is fenced as JSON, as a part of the text; empty when there is none. */
std::string_view extractJsonBlock (std::string_view text);

struct TextAroundBlock
{
    std::string_view before, after;
};

/** The text on both sides of a block that extractJsonBlock found in it, without the fences and the line break after
    the closing one. */
TextAroundBlock splitAroundBlock (std::string_view text, std::string_view block);

/** Lines run together, without a space. */
juce::String removeLineBreaks (const juce::String& text);

/** An array's elements; any other value on its own. */
juce::Array<juce::var> toValueArray (const juce::var& value);

/** True for an empty text too. */
bool isAllWhitespace (std::string_view text);

struct TextWithBoldRanges
{
    juce::String text;
    std::vector<juce::Range<int>> boldRanges; ///< in characters
};

/** Takes out each pair of "**" and notes what stood between them. */
TextWithBoldRanges extractBoldRanges (const juce::String& markedText);
