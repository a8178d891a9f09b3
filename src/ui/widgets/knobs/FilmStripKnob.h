#pragma once

#include "ui/look/images/FilmStrip.h"
#include "ui/widgets/knobs/SliderMidiAware.h"

/** A knob, turned by dragging up and down, that shows the frame of a film strip for its value. */
class FilmStripKnob : public SliderMidiAware
{
public:
    /** The number of frames in the product's knob pictures. */
    static constexpr int standardFrameCount = 111;

    /** It starts at the size of one frame. An inverted knob starts from the last frame. */
    explicit FilmStripKnob (const CachedResampledImage* image, int frameCount = standardFrameCount,
                            bool inverted = false, const juce::String& name = {});

    void resetToFrameSize() { setSize (strip.getFrameWidth(), strip.getFrameHeight()); }
    int getCurrentFrame() const;

    void paint (juce::Graphics& g) override { strip.drawFrame (g, getCurrentFrame(), getLocalBounds()); }
    void resized() override {}

private:
    const FilmStrip strip;
    const bool inverted;
};

/** A knob that a drag moves in whole steps between two detents. */
class FilmStripDetentKnob : public FilmStripKnob
{
public:
    explicit FilmStripDetentKnob (const CachedResampledImage* image, const juce::String& name = {});

    void setDetentRange (double lowest, double highest) { detents = { lowest, highest }; }

    double snapValue (double attemptedValue, DragMode) override;

private:
    /** A detent always maps back to the value over this span, the lo-fi bit depths, whatever the owner's range. */
    static constexpr juce::Range<double> valueSpan { 2.0, 16.0 };

    juce::Range<double> detents = valueSpan;
};

/** A looping animation that takes no mouse input. Its owner calls advance on every tick. */
class FilmStripAnimation : public FilmStripKnob
{
public:
    static constexpr int frameCount = 24;

    FilmStripAnimation (float durationMs, const CachedResampledImage* image, const juce::String& name = {});

    /** Once the first frame's time has passed (milliseconds since 1970), each call shows the next frame; after the
        last it starts again. */
    void advance (juce::int64 nowMs = juce::Time::currentTimeMillis());

    juce::int64 getStartTimeMs() const { return startTimeMs; }

private:
    const float frameIntervalMs;
    const juce::int64 startTimeMs = juce::Time::currentTimeMillis();
};
