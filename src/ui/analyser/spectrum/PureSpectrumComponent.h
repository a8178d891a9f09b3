#pragma once

#include "ui/analyser/spectrum/SpectrumAnalysis.h"
#include "ui/analyser/spectrum/SpectrumAxes.h"

#include <juce_gui_basics/juce_gui_basics.h>

class KorvexProfilerAudioProcessor;

/** Shows the spectrum of the plug-in's output, with a line for its recent peaks that a click clears. The processor
    feeds it only while it is showing; a change message makes it read its settings again. Message thread only. */
class PureSpectrumComponent : public juce::Component, public juce::ChangeListener, public juce::Timer
{
public:
    explicit PureSpectrumComponent (KorvexProfilerAudioProcessor&);
    ~PureSpectrumComponent() override;

    /** A rate that is not positive is ignored. */
    void setSampleRate (float);
    void applySettings();
    void resetPeaks();

    const SpectrumAnalysis& getAnalysis() const { return analysis; }

    float frequencyToX (float frequency) const { return FrequencyAxis::toPosition (frequency) * (float) getWidth(); }
    float xToFrequency (float x) const { return FrequencyAxis::toFrequency (x / (float) getWidth()); }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseUp (const juce::MouseEvent&) override { resetPeaks(); }
    void visibilityChanged() override;
    void timerCallback() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override { applySettings(); }

protected:
    /** What the horizontal lines mark: the spectrum's own levels, unless overridden. */
    virtual DecibelRange getGridRange() const;

    /** Runs the timer at the refresh rate of the settings. */
    void startRefreshing();

    KorvexProfilerAudioProcessor& processor;

private:
    void drawCurve (juce::Graphics&, const SpectrumAnalysis::Curve&);
    void tracePoints (const std::vector<float>& levels);

    SpectrumAnalysis analysis;
    float sampleRate = 44100.0f;
    bool averagesChannels = true;
    juce::Path path;
};
