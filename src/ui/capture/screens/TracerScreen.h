#pragma once

#include "ui/capture/TracerComponent.h"
#include "ui/capture/TracerStyle.h"

/** One step of the capture view: a page under the row of steps. */
class TracerScreen : public Halden::juce_ext::AudioApplicationEditor
{
public:
    void paint (juce::Graphics&) final;

protected:
    /** Lines that wrap at a width, from their first baseline on. */
    struct TextBlock
    {
        juce::Typeface::Ptr (*getTypeface)();
        float fontHeight;
        int x, baseline, width;
        juce::Justification justification = juce::Justification::centredLeft;
    };

    /** A subclass's constructor ends with setPageSize. */
    TracerScreen (TracerComponent& owner, const juce::String& name, int indexOfStep);

    void setPageSize() { setDesignSize (TracerStyle::pageWidth, TracerStyle::pageHeight); }

    /** The text colour is set. */
    virtual void paintTexts (juce::Graphics&) {}

    void drawTextBlock (juce::Graphics&, const TextBlock& block, const juce::String& text) const;

    TracerComponent& view;

private:
    const int stepIndex;
};
