#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A vertical level bar, with an optional band up to the recent peak and an optional peak-hold marker. It knows nothing
    of audio: its owner hands it positions from 0 to 1, and anything above 1 shows the clip colour. Handing it the
    values that it already shows costs no repaint. */
class VectorVerticalMeter : public juce::Component
{
public:
    /** Segments is the number of steps that setLevel snaps to. */
    VectorVerticalMeter (juce::Colour main, juce::Colour background, int segments, const juce::String& name = {});
    VectorVerticalMeter (juce::Colour top, juce::Colour bottom, juce::Colour background, int segments,
                         const juce::String& name = {});

    /** Snaps the level to a segment from 0 to 1, and repaints only the strip that changed. */
    void setLevel (float newLevel);
    void setLevelAndHold (float newLevel, float marker);
    void setLevels (float peak, float marker, float newLevel);
    float getDisplayedLevel() const { return level; }

    /** Changes the steps that setLevel snaps to, but not the segment lines. */
    void setRangeDb (int segments) { snappingRange.interval = 1.0 / segments; }

    void setMarkerImage (const juce::Image& image) { markerImage.setImage (image); }
    void useImageMarker();
    void setShowPeakBand (bool shouldShow) { showPeakBand = shouldShow; }
    void setShowPeakHoldMarker (bool shouldShow) { showPeakHoldMarker = shouldShow; }
    void setShowSegmentLines (bool shouldShow) { showSegmentLines = shouldShow; }
    void setClipColour (juce::Colour colour) { clipColour = colour; }
    void setFillsFromTop (bool shouldFillFromTop) { fillsFromTop = shouldFillFromTop; }

    /** The proportions are of the component's width. */
    void setBarWidthProportion (float proportion);
    void setMarkerWidthFactor (float proportion) { markerWidthFactor = proportion; }
    void setLineLengthProportion (float proportion) { lineLengthProportion = proportion; }

    /** Shades the bar from a brighter to a darker form of the main colour. */
    void useGradientFromMainColour();

    void paint (juce::Graphics&) override;
    void resized() override { placeMarkerImage(); }

private:
    float levelToY (float position) const;
    float getMarkerY() const;
    juce::Rectangle<float> getBarBetween (float positionA, float positionB) const;
    juce::FillType makeFill (juce::Colour atFullScale, juce::Colour atZero) const;
    void drawSegmentLines (juce::Graphics&) const;
    void placeMarkerImage();

    juce::Colour topColour, bottomColour, backgroundColour;
    juce::Colour clipColour = juce::Colours::red;
    const int segmentCount;
    juce::NormalisableRange<double> snappingRange;

    float level = 0.0f, peakLevel = 0.0f, markerLevel = 0.0f;
    float barWidthProportion = 1.0f, markerWidthFactor = 1.0f, lineLengthProportion = 1.0f;
    bool fillsFromTop = false, showPeakBand = false, showPeakHoldMarker = false, showSegmentLines = false;
    bool markerIsImage = false;
    juce::ImageComponent markerImage;
};
