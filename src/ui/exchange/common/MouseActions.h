#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Turns the mouse events of the components that it listens to into calls. Either function may be empty. */
struct MouseActions final : juce::MouseListener
{
    void mouseEnter (const juce::MouseEvent&) override { reportHover (true); }
    void mouseExit (const juce::MouseEvent&) override { reportHover (false); }
    void mouseDown (const juce::MouseEvent&) override { isPressed = true; }

    void mouseUp (const juce::MouseEvent&) override
    {
        // A press that only dismisses a popup never gets here, but its release does.
        if (! std::exchange (isPressed, false))
            return;

        if (const auto action = onRelease)
            action();
    }

    std::function<void (bool isOver)> onHover;

    /** Called at the end of a press, wherever the pointer is by then. It may delete this object. */
    std::function<void()> onRelease;

private:
    void reportHover (bool isOver) const
    {
        if (onHover)
            onHover (isOver);
    }

    bool isPressed = false;
};
