/*
 * Resolves colour names to hex texts and reads those texts as colours. An empty text, which is
 * also what a missing name yields, ends as the "default" entry or else as black.
 */
#include "ui/markup/parsing/MarkupPalette.h"

#include "ui/markup/parsing/MarkupSyntax.h"

namespace
{
constexpr std::pair<const char*, const char*> standardColours[] = {
    { "black", "#000" },    { "blue", "#00A" },         { "green", "#0A0" },      { "cyan", "#0AA" },
    { "red", "#A00" },      { "magenta", "#A0A" },      { "brown", "#A50" },      { "lightgray", "#AAA" },
    { "darkgray", "#555" }, { "lightblue", "#55F" },    { "lightgreen", "#5F5" }, { "lightcyan", "#5FF" },
    { "lightred", "#F55" }, { "lightmagenta", "#F5F" }, { "yellow", "#FF5" },     { "white", "#FFF" },
    { "orange", "#FA5" },   { "pink", "#F5F" },         { "darkyellow", "#AA0" }, { "purple", "#A0F" },
    { "gray", "#777" },     { "linkcolour", "#00A" },
};
} // namespace

MarkupPalette::MarkupPalette()
{
    for (const auto& [name, value] : standardColours)
        table.set (name, value);
}

MarkupPalette::MarkupPalette (const juce::StringPairArray& colours)
{
    // Names that differ only in case share one entry, and the later value wins.
    table.addArray (colours);
}

juce::Colour MarkupPalette::parseColour (const juce::String& text) const
{
    return MarkupSyntax::parseHexColour (text, getDefaultColour());
}

juce::Colour MarkupPalette::getDefaultColour() const
{
    // The fallback is a fixed colour, because parseColour itself calls this method and would
    // recurse without end.
    return MarkupSyntax::parseHexColour (table["default"], juce::Colours::black);
}
