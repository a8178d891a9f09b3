#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

/** How every knob of the process answers the mouse. The main look and feel sets the product's values. */
struct KnobSettings
{
    /** Pixels of dragging for the whole range. A knob reads it when it is built. */
    static inline std::atomic<int> dragSensitivity { 250 };

    /** The exact modifier flags of the press that opens a knob's value editor. */
    static inline std::atomic<int> valueEditModifiers { juce::ModifierKeys::rightButtonModifier
                                                        | juce::ModifierKeys::ctrlModifier };
};
