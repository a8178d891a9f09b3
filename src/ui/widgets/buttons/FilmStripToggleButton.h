#pragma once

#include "ui/widgets/buttons/TwoFrameButton.h"
#include "ui/widgets/knobs/MidiConfigurableControl.h"

/** The switches of the module panels. */
class FilmStripToggleButton : public MidiConfigurableWidget<TwoFrameButton>
{
public:
    using MidiConfigurableWidget::MidiConfigurableWidget;

    /** Lightens the button under the mouse while it is off. */
    void setHoverWash (bool shouldWash) { hoverWash = shouldWash; }

    void paintButton (juce::Graphics& g, bool isHighlighted, bool isPressed) override
    {
        drawFrame (g, isPressed);

        if (hoverWash && isHighlighted && ! isPressed && ! getToggleState())
            g.fillAll (juce::Colour (washColour));
    }

private:
    static constexpr juce::uint32 washColour = 0x33ffffff;

    bool hoverWash = false;
};
