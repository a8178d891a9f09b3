#pragma once

#include "ui/analyser/AnalyserSelector.h"
#include "ui/analyser/waveform/WaveformPainter.h"

class KorvexProfilerAudioProcessor;

/** The scrolling picture of the limiter, the gate or the clipper, whichever the session names. It is written from left
    to right; at the right edge it slides back and goes on. A change message makes it read its refresh rate again.
    Message thread only. */
class WaveformComponentV2 final : public juce::Component, public juce::ChangeListener, public juce::Timer
{
public:
    explicit WaveformComponentV2 (KorvexProfilerAudioProcessor&);
    ~WaveformComponentV2() override;

    /** Starts the picture again. A rate that is not positive is ignored. */
    void setSampleRate (double);

    const WaveformHistory& getHistory() const { return history; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override;
    void timerCallback() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override { startRefreshing(); }

private:
    void startRefreshing();
    void restartPicture();
    void scrollModeSelected (int id);
    void updateScrollLabel();

    bool takeColumns (double nowMs);
    void renderSnapshot();
    void drawSlide (juce::Graphics&, const WaveformPainter&) const;

    WaveformPainter makePainter (juce::Graphics&) const;
    size_t getColumnCountForWidth() const;

    KorvexProfilerAudioProcessor& processor;
    double sampleRate = 48000.0;
    double spanSeconds = 0.0;
    WaveformHistory history;

    juce::Image snapshot; // the full picture before the last wrap; valid while it slides
    double slideStartMs = 0.0, slideProgress = 0.0;

    AnalyserSelector scrollSelector;
};
