/*
 * Draws a bar, a peak band and a marker from positions where 0 is empty and 1 is full scale.
 * setLevel snaps its input and repaints a strip, while setLevels stores three values unchanged and
 * repaints everything. The bar and the marker get their coordinates through levelToY, which
 * applies the fill direction.
 */
#include "ui/widgets/meters/VectorVerticalMeter.h"

namespace
{
constexpr float peakBandAlpha = 0.4f;
constexpr float markerHeightProportion = 0.01014151f;
constexpr float gradientBrightening = 0.8f;
constexpr float gradientDarkening = 0.4f;
constexpr float lineThickness = 1.0f;
} // namespace

VectorVerticalMeter::VectorVerticalMeter (juce::Colour main, juce::Colour background, int segments,
                                          const juce::String& name)
    : VectorVerticalMeter (main, main, background, segments, name)
{
}

VectorVerticalMeter::VectorVerticalMeter (juce::Colour top, juce::Colour bottom, juce::Colour background, int segments,
                                          const juce::String& name)
    : Component (name),
      topColour (top),
      bottomColour (bottom),
      backgroundColour (background),
      segmentCount (segments),
      snappingRange (0.0, 1.0, 1.0 / segments)
{
    // JUCE paints nothing behind an opaque component, so paint must then cover every pixel itself.
    setOpaque (top.isOpaque() && bottom.isOpaque() && background.isOpaque());
    markerImage.setImagePlacement (juce::RectanglePlacement::centred);
    markerImage.setInterceptsMouseClicks (false, false);
    addChildComponent (markerImage);
}

void VectorVerticalMeter::setLevel (float newLevel)
{
    // NaN counts as 0. With 10 segments, 0.47 snaps to 0.5; 1.7 is limited to 1, so this path
    // never leads to the clip colour.
    const auto snapped = (float) snappingRange.snapToLegalValue (std::isnan (newLevel) ? 0.0f : newLevel);

    if (snapped == level)
        return;

    // The extra half pixel takes in partly covered edge rows. At a height of 100, going from 0.5
    // to 0.7 moves the edge from y 50 to 30 and repaints from 29 to 51.
    const auto changed = getBarBetween (level, snapped).expanded (0.0f, 0.5f).getSmallestIntegerContainer();
    const bool wasClipping = level > 1.0f;
    level = snapped;
    // The clip colour fills the whole bar, so leaving it needs a full repaint.
    repaint (wasClipping ? getLocalBounds() : changed.withX (0).withWidth (getWidth()));
}

void VectorVerticalMeter::setLevelAndHold (float newLevel, float marker)
{
    setLevels (peakLevel, marker, newLevel);
}

void VectorVerticalMeter::setLevels (float peak, float marker, float newLevel)
{
    if (peak == peakLevel && marker == markerLevel && newLevel == level)
        return;

    peakLevel = peak;
    markerLevel = marker;
    level = newLevel;
    placeMarkerImage();
    repaint();
}

void VectorVerticalMeter::useImageMarker()
{
    markerIsImage = true;
    placeMarkerImage();
}

void VectorVerticalMeter::setBarWidthProportion (float proportion)
{
    barWidthProportion = proportion;

    // The parent shows beside a narrow bar.
    if (proportion < 1.0f)
        setOpaque (false);
}

void VectorVerticalMeter::useGradientFromMainColour()
{
    // Leaves a meter with two colours of its own as it is. It also keeps a second call from
    // shading further.
    if (topColour != bottomColour)
        return;

    topColour = topColour.brighter (gradientBrightening);
    bottomColour = bottomColour.darker (gradientDarkening);
}

float VectorVerticalMeter::levelToY (float position) const
{
    // At a height of 200, position 0.25 is at y 150, or at y 50 when filling from the top.
    return (float) getHeight() * (fillsFromTop ? position : 1.0f - position);
}

float VectorVerticalMeter::getMarkerY() const
{
    // The limits are out of sight; they only keep extreme levels within what a coordinate can hold.
    return levelToY (juce::jlimit (-1.0f, 2.0f, markerLevel) - markerHeightProportion / 2);
}

juce::Rectangle<float> VectorVerticalMeter::getBarBetween (float positionA, float positionB) const
{
    // The bar is centred: a width of 40 and a proportion of 0.5 give 10 to 30.
    const float width = (float) getWidth() * barWidthProportion;
    const float left = ((float) getWidth() - width) / 2;

    return { juce::Point (left, levelToY (juce::jlimit (0.0f, 1.0f, positionA))),
             juce::Point (left + width, levelToY (juce::jlimit (0.0f, 1.0f, positionB))) };
}

juce::FillType VectorVerticalMeter::makeFill (juce::Colour atFullScale, juce::Colour atZero) const
{
    if (atFullScale == atZero)
        return atZero;

    // The gradient spans the full scale, not the current bar, so a given height keeps its colour
    // as the level moves.
    return juce::ColourGradient::vertical (atFullScale, levelToY (1.0f), atZero, levelToY (0.0f));
}

void VectorVerticalMeter::paint (juce::Graphics& g)
{
    const auto levelFill = makeFill (topColour, bottomColour);

    if (level >= 1.0f)
    {
        // Exactly 1 is a full bar in its normal colours; the clip colour needs more than 1.
        g.setFillType (level > 1.0f ? juce::FillType (clipColour) : levelFill);
        g.fillRect (getBarBetween (0.0f, 1.0f));
    }
    else
    {
        // An opaque meter has to cover the row that the two parts share.
        g.setColour (backgroundColour);
        // Without opacity the background starts at the level, so it does not show through a
        // translucent bar.
        g.fillRect (getBarBetween (isOpaque() ? 0.0f : level, 1.0f));
        g.setFillType (levelFill);
        g.fillRect (getBarBetween (0.0f, level));

        if (showSegmentLines)
            drawSegmentLines (g);

        if (showPeakBand && peakLevel > level)
        {
            g.setFillType (makeFill (topColour.withAlpha (peakBandAlpha), bottomColour.withAlpha (peakBandAlpha)));
            g.fillRect (getBarBetween (level, peakLevel));
        }
    }

    if (showPeakHoldMarker && ! markerIsImage)
    {
        const auto bounds = getLocalBounds().toFloat();
        const juce::Rectangle marker (bounds.getWidth() * markerWidthFactor,
                                      bounds.getHeight() * markerHeightProportion);
        // Set again because the clip colour or the peak band may have been the last fill.
        g.setFillType (levelFill);
        g.fillRect (marker.withCentre ({ bounds.getCentreX(), getMarkerY() }));
    }
}

void VectorVerticalMeter::drawSegmentLines (juce::Graphics& g) const
{
    const auto width = (float) getWidth();
    const float margin = (width - width * lineLengthProportion) / 2;
    g.setColour (juce::Colours::white);

    // Includes both ends: 4 segments at a height of 100 give lines at 0, 25, 50, 75 and 100.
    for (int line = 0; line <= segmentCount; ++line)
    {
        const float y = (float) (line * getHeight()) / (float) segmentCount;
        g.drawLine (margin, y, width - margin, y, lineThickness);
    }
}

void VectorVerticalMeter::placeMarkerImage()
{
    if (! markerIsImage)
        return;

    // When filling from the bottom, the marker's centre is half its height below its level. A
    // marker at 0 therefore lies just past the bottom edge, and the image is hidden.
    const float y = getMarkerY();
    // The box is as tall as the meter is wide; the centred placement fits the image inside it
    // without distortion.
    markerImage.setSize ((int) ((float) getWidth() * markerWidthFactor), getWidth());
    markerImage.setCentrePosition (getWidth() / 2, (int) y);
    markerImage.setVisible (showPeakHoldMarker && y <= (float) getHeight());
}
