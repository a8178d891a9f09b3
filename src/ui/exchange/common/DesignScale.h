#pragma once

#include "ui/look/Fonts.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Turns the design units in which the exchange views are laid out into pixels. */
class DesignScale
{
public:
    explicit DesignScale (double scaleFactor) : factor ((float) scaleFactor) {}

    /** The scale of a view that is this wide by design. */
    DesignScale (const juce::Component& view, int designWidth) : factor ((float) view.getWidth() / (float) designWidth)
    {
    }

    float operator() (float length) const { return length * factor; }
    juce::Rectangle<float> operator() (juce::Rectangle<int> area) const { return area.toFloat() * factor; }

    int truncate (int length) const { return (int) ((float) length * factor); }
    int toDesign (int pixels) const { return factor > 0.0f ? (int) ((float) pixels / factor) : 0; }

    /** Gives the child the smallest whole rectangle that holds the scaled area. */
    void place (juce::Component& child, juce::Rectangle<int> area) const
    {
        child.setBounds ((*this) (area).getSmallestIntegerContainer());
    }

    juce::Font regular (float height) const { return makeFont (getInterRegularTypeface(), height * factor); }
    juce::Font bold (float height) const { return makeFont (getInterBoldTypeface(), height * factor); }
    juce::Font semiBold (float height) const { return makeFont (getInterSemiBoldTypeface(), height * factor); }
    juce::Font italic (float height) const { return makeFont (getInterItalicTypeface(), height * factor); }

private:
    float factor;
};
