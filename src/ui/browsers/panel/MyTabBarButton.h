#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A tab drawn as bold text, on a rounded field while it is in front or under the mouse. */
class MyTabBarButton final : public juce::TabBarButton
{
public:
    using TabBarButton::TabBarButton;

    int getBestTabLength (int depth) override;
    void paintButton (juce::Graphics&, bool isMouseOver, bool isMouseDown) override;
};
