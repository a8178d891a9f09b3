#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The modal window of a running job: a title and a progress bar, with no way to dismiss it. It disappears when it is
    destroyed or its parent is; without a parent it never appears. Message thread only. */
class ProgressWindow : private juce::ComponentListener
{
public:
    enum class Style
    {
        bar,
        spinner
    };

    ProgressWindow (const juce::String& title, juce::Component* parent, Style);
    ~ProgressWindow() override;

    void show();

    /** A value outside 0..1 shows that the progress is unknown. */
    void setProgress (double newProgress) { progress = newProgress; }

private:
    void componentBeingDeleted (juce::Component&) override;

    juce::Component::SafePointer<juce::Component> parent;
    double progress = -1.0;
    juce::ProgressBar bar { progress };
    std::unique_ptr<juce::AlertWindow> window;
};
