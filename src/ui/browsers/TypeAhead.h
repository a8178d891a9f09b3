#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Jumping through a list by typing a first letter. */
namespace TypeAhead
{
constexpr juce::juce_wchar lastInitial = '~';

inline bool isInitial (const juce::KeyPress& key)
{
    constexpr juce::juce_wchar deleteCharacter = 127;
    const auto character = key.getTextCharacter();
    return character > ' ' && character != deleteCharacter && ! key.getModifiers().isCommandDown();
}

/** The first row that begins with the key's capital or, failing that, with the nearest later character; else -1. */
template <typename GetText>
int findRow (const juce::KeyPress& key, int numRows, GetText&& getText)
{
    const auto wanted = juce::CharacterFunctions::toUpperCase (key.getTextCharacter());
    auto nearest = lastInitial + 1;
    auto found = -1;

    for (int row = 0; row < numRows; ++row)
    {
        if (const auto initial = getText (row)[0]; initial >= wanted && initial < nearest)
        {
            nearest = initial;
            found = row;
        }
    }

    return found;
}
} // namespace TypeAhead
