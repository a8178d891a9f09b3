#pragma once

#include "halden/core/programs/Program.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <span>

/** A panel's small animated screen. It measures no audio: each frame is worked out from the program's values. */
class CurveDisplay : public juce::Component, private juce::Timer
{
public:
    static constexpr int designWidth = 208;
    static constexpr int designHeight = 82;
    static constexpr juce::Point<int> designCentre { 116, 104 };

    /** Fills one value for each pixel column; the screen spans -1 to 1. */
    virtual void computeNextFrame (std::span<float> columns) = 0;

    void paint (juce::Graphics&) override;

protected:
    CurveDisplay (const Halden::Program&, const juce::String& name, int frameIntervalMs);

    /** From 0 to 1, whatever a stored program holds. */
    float getPosition (int parameter) const { return juce::jlimit (0.0f, 1.0f, program.getParameterValue (parameter)); }

    const Halden::Program& program;

private:
    void timerCallback() override { repaint(); }

    std::vector<float> points;
};
