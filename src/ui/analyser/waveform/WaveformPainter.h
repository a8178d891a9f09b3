#pragma once

#include "ui/analyser/waveform/WaveformHistory.h"

#include <juce_graphics/juce_graphics.h>

/** Draws a history as the picture of the limiter, the gate or the clipper. Made for one paint. */
class WaveformPainter
{
public:
    enum class Picture
    {
        limiter,
        clipper,
        gate
    };

    WaveformPainter (juce::Graphics&, juce::Rectangle<int> view, const WaveformHistory&, Picture);

    /** A logarithmic scale of decibels, from 0 dB at the top to -51 dB at the bottom. */
    static float dbToY (float decibels, float height);

    /** From 1 at the top to -1 at the bottom. */
    static float amplitudeToY (float amplitude, float height);

    void drawBackgroundAndGrid() const;
    void drawScaleLabels() const;

    /** The whole picture, with the write position and the tags. */
    void drawTrace() const;

    /** For a trace that lies on an older picture: it hides that under its own orange areas, and has no tags. */
    void drawTraceOverSnapshot() const;

private:
    using Column = WaveformHistory::Column;

    void drawPicture (bool masks) const;
    void drawLimiter (bool masks) const;
    void drawGate (bool masks) const;
    void drawClipper() const;
    void drawTags() const;

    template <typename GetY>
    juce::Path traceColumns (GetY&&) const;
    juce::Path closeAt (juce::Path line, float y) const;
    juce::Path makeEnvelope (WaveformBin::Pair Column::*) const;
    void fill (const juce::Path&, juce::Colour) const;
    void stroke (const juce::Path&, juce::Colour) const;

    float getX (size_t column) const { return (float) column * view.getWidth() / (float) history.getNumColumns(); }
    float dbToY (float decibels) const { return dbToY (decibels, view.getHeight()); }
    float amplitudeToY (float amplitude) const { return amplitudeToY (amplitude, view.getHeight()); }

    juce::Graphics& g;
    const juce::Rectangle<float> view;
    const WaveformHistory& history;
    const Picture picture;
};
