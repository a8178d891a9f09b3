#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The lowest layer of every look and feel: the product's colour scheme, and no drawing of its own. */
class CommonColoursLookAndFeel : public juce::LookAndFeel_V4
{
public:
    CommonColoursLookAndFeel();

protected:
    struct ColourEntry
    {
        int id;
        juce::uint32 argb;
    };

    void setColours (std::initializer_list<ColourEntry> entries);
};
