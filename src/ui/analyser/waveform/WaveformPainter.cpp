/*
 * Paints the limiter, gate or clipper picture from a waveform history. Columns are traced from
 * left to right into a path, which is closed into an area and then filled or stroked, with the
 * write position marked on top. Over a sliding snapshot the same pictures are drawn with masks,
 * opaque fills that hide the old image under translucent colours.
 */
#include "ui/analyser/waveform/WaveformPainter.h"

#include "ui/analyser/AnalyserStyle.h"
#include "ui/look/Fonts.h"

namespace
{
constexpr float rangeDb = 51.0f;
constexpr std::array gridLevelsDb { -3.0f, -6.0f, -12.0f, -24.0f, -48.0f };
constexpr std::array gridAmplitudes { -0.75f, -0.5f, 0.0f, 0.5f, 0.75f };

// Proportions of the view's size.
constexpr float labelHeight = 0.047945205f;
constexpr float levelLabelLeft = 0.981f, levelLabelWidth = 0.017f;
constexpr float amplitudeLabelLeft = 0.97f, amplitudeLabelWidth = 0.025f;

const juce::Colour signalColour { 0xff302f30 }, effectColour { 0xffc16d36 }, writePositionColour { 0x40ffffff };
constexpr float levelAlpha = 0.75f, reductionAlpha = 0.25f, gateOutputAlpha = 0.5f;
constexpr float lineWidth = 1.0f;

/** The share of a new column in the gain line. */
constexpr float gainSmoothing = 0.9f;

const juce::Colour tagFill { 0xb2000000 }, tagOutline { 0xff4a484d }, tagText { 0xff8b8b8d };
constexpr float tagWidth = 45.0f, tagHeight = 16.0f, tagRise = 9.6f, tagCorner = 3.0f, tagFontHeight = 9.0f;
} // namespace

WaveformPainter::WaveformPainter (juce::Graphics& graphics, juce::Rectangle<int> bounds, const WaveformHistory& shown,
                                  Picture kind)
    : g (graphics),
      view (bounds.toFloat()),
      history (shown),
      picture (kind)
{
}

// A logarithmic scale that gives small reductions the most room: 0 dB is at the top, -6 dB at
// about 49 % of the height and -51 dB at the bottom. Levels outside that range stay at the edges.
float WaveformPainter::dbToY (float decibels, float height)
{
    return height * std::log10 (1.0f + std::clamp (-decibels, 0.0f, rangeDb)) / std::log10 (1.0f + rangeDb);
}

// Full scale spans the height, with 1 at the top. In a height of 400, an amplitude of 0.5 lies at
// y 100 and -1 at 400.
float WaveformPainter::amplitudeToY (float amplitude, float height)
{
    return height * (1.0f - std::clamp (amplitude, -1.0f, 1.0f)) / 2.0f;
}

void WaveformPainter::drawBackgroundAndGrid() const
{
    // This is a copy, so the loop can turn its levels into y positions in place. Both arrays need
    // the same length, or the choice between them has no common type.
    auto positions = picture == Picture::clipper ? gridAmplitudes : gridLevelsDb;

    for (auto& value : positions)
        value = picture == Picture::clipper ? amplitudeToY (value) : dbToY (value);

    AnalyserStyle::fillBackground (g, view);
    AnalyserStyle::drawHorizontalGrid (g, view, positions);
}

void WaveformPainter::drawScaleLabels() const
{
    AnalyserStyle::useScaleText (g, view);

    const auto drawLabel = [this] (const juce::String& text, float y, float left, float width)
    {
        const auto box = view.getProportion<float> ({ left, 0.0f, width, labelHeight });
        g.drawText (text, box.withY (y - box.getHeight() / 2.0f), juce::Justification::centredRight, false);
    };

    if (picture == Picture::clipper)
        for (const float amplitude : gridAmplitudes)
            drawLabel (juce::String (amplitude, 1), amplitudeToY (amplitude), amplitudeLabelLeft, amplitudeLabelWidth);
    else
        for (const float level : gridLevelsDb)
            drawLabel (juce::String ((int) level), dbToY (level), levelLabelLeft, levelLabelWidth);
}

void WaveformPainter::drawTrace() const
{
    drawPicture (false);

    if (picture == Picture::limiter)
        drawTags();
}

void WaveformPainter::drawTraceOverSnapshot() const
{
    // Tags are not drawn here; during a slide, only those already in the snapshot are seen.
    drawPicture (true);
}

void WaveformPainter::drawPicture (bool masks) const
{
    const size_t writePosition = history.getColumns().size();

    // Tracing reads the first column, so an empty history must not get that far. The write
    // position is still marked.
    if (writePosition > 0)
    {
        switch (picture)
        {
            case Picture::limiter: drawLimiter (masks); break;
            case Picture::gate: drawGate (masks); break;
            // The clipper needs no masks, because its colours are opaque.
            case Picture::clipper: drawClipper(); break;
        }
    }

    g.setColour (writePositionColour);
    g.fillRect (getX (writePosition) - lineWidth / 2.0f, 0.0f, lineWidth, view.getHeight());
}

void WaveformPainter::drawLimiter (bool masks) const
{
    // Carries the smoothed height from one column to the next, so it relies on traceColumns
    // calling once per column, from left to right.
    std::optional<float> smoothedY;

    const auto gainLine = traceColumns (
        [&] (const Column& column)
        {
            // A column without a finite gain counts as no reduction and lies at the top.
            const float y = std::isfinite (column.gainDb) ? dbToY (column.gainDb) : 0.0f;
            // The first column starts at its own height. After that, a step from y 100 to 200
            // gives 190, then 199.
            smoothedY = std::lerp (smoothedY.value_or (y), y, gainSmoothing);
            return *smoothedY;
        });

    const auto level = traceColumns ([this] (const Column& column) { return dbToY (column.levelDb); });
    // Closed at the top edge, the area between it and the gain line is the reduction.
    const auto reduction = closeAt (gainLine, 0.0f);

    fill (closeAt (level, view.getHeight()), signalColour.withAlpha (levelAlpha));

    // The reduction's colour is translucent, so without the opaque fill the snapshot would show
    // through it.
    if (masks)
        fill (reduction, AnalyserStyle::backgroundBottom);

    fill (reduction, effectColour.withAlpha (reductionAlpha));
    stroke (gainLine, effectColour);
}

void WaveformPainter::drawGate (bool masks) const
{
    // The outline lies one line lower, and closes out of sight, so that a shut gate shows nothing.
    const float bottom = 2.0f * view.getHeight();
    const auto input = traceColumns ([this] (const Column& column) { return dbToY (column.gateInputDb); });
    // In a height of 400, a column at the floor lies at 401, so its outline stays just outside the
    // view.
    const auto output =
        closeAt (traceColumns ([this] (const Column& column) { return dbToY (column.levelDb) + lineWidth; }), bottom);

    if (masks)
        fill (output, AnalyserStyle::backgroundBottom);

    fill (output, effectColour.withAlpha (gateOutputAlpha));
    // The input goes over the output's fill, while the output's outline comes last and stays
    // visible.
    fill (closeAt (input, bottom), signalColour.withAlpha (levelAlpha));
    stroke (output, effectColour);
}

void WaveformPainter::drawClipper() const
{
    const auto clipped = makeEnvelope (&Column::clipperOutput);

    // The output covers the input, so the effect colour remains only where the clipper cut the
    // signal back.
    fill (makeEnvelope (&Column::clipperInput), effectColour);
    fill (clipped, signalColour);
    // The outline keeps a column visible when its minimum and maximum are equal and the fill has
    // no height.
    stroke (clipped, signalColour);
}

void WaveformPainter::drawTags() const
{
    g.setFont (makeDefaultFont (tagFontHeight));

    for (const auto& tag : history.getTags())
    {
        // At -3 dB in a height of 400 the gain lies at about y 140, and the box runs from about
        // 131 to 147. Near an edge it is moved inside and not cut off.
        const auto box =
            juce::Rectangle (getX (tag.column) - tagWidth / 2.0f, dbToY (tag.gainDb) - tagRise, tagWidth, tagHeight)
                .constrainedWithin (view.reduced (lineWidth, 0.0f));

        g.setColour (tagFill);
        g.fillRoundedRectangle (box, tagCorner);
        g.setColour (tagOutline);
        g.drawRoundedRectangle (box, tagCorner, lineWidth);
        g.setColour (tagText);
        g.drawText (juce::String (tag.gainDb, 1) + " dB", box, juce::Justification::centred, false);
    }
}

// Needs at least one column. The path is left open, for the callers to stroke or close.
template <typename GetY>
juce::Path WaveformPainter::traceColumns (GetY&& getY) const
{
    const auto columns = history.getColumns();

    juce::Path line;
    line.startNewSubPath (0.0f, getY (columns.front()));

    for (size_t column = 1; column < columns.size(); ++column)
        line.lineTo (getX (column), getY (columns[column]));

    return line;
}

// Works on its own copy of the path, so the caller can still stroke the open line afterwards.
juce::Path WaveformPainter::closeAt (juce::Path line, float y) const
{
    line.lineTo (line.getCurrentPosition().x, y);
    line.lineTo (0.0f, y);
    line.closeSubPath();
    return line;
}

// Follows the maxima to the right and the minima back to the left, which makes one closed area.
juce::Path WaveformPainter::makeEnvelope (WaveformBin::Pair Column::*signal) const
{
    const auto columns = history.getColumns();
    auto envelope = traceColumns ([&] (const Column& column) { return amplitudeToY ((column.*signal).maximum); });

    // The index is tested before it is lowered, so the unsigned count ends after column 0 and does
    // not run below it.
    for (size_t column = columns.size(); column-- > 0;)
        envelope.lineTo (getX (column), amplitudeToY ((columns[column].*signal).minimum));

    envelope.closeSubPath();
    return envelope;
}

void WaveformPainter::fill (const juce::Path& area, juce::Colour colour) const
{
    g.setColour (colour);
    g.fillPath (area);
}

void WaveformPainter::stroke (const juce::Path& line, juce::Colour colour) const
{
    g.setColour (colour);
    g.strokePath (line, juce::PathStrokeType (lineWidth));
}
