/*
 * Draws the frequency and level grids with their numbers, each function working from its arguments
 * alone. Frequencies become x through FrequencyAxis and levels become y through the given
 * DecibelRange, so the grid matches whatever else uses the same axes. Line positions come from the
 * view's width and height only, so the view is expected to start at 0, 0.
 */
#include "ui/analyser/spectrum/SpectrumGrid.h"

#include "ui/analyser/AnalyserStyle.h"

namespace SpectrumGrid
{
namespace
{
constexpr float lowestLineHz = 10.0f, highestLineHz = 20000.0f;
constexpr float fullAlphaFromHz = 100.0f, fullAlphaToHz = 10000.0f;
constexpr float edgeAlpha = 0.1f, fullAlpha = 0.4f;
// Being a uint8, this counts from 0 to 255, so it is an alpha of about 0.7. The float alphas above
// count from 0 to 1.
constexpr juce::uint8 decadeAlpha = 178;
constexpr float decadeBrightening = 0.4f;

// Proportions of the view's size.
constexpr float lineFadeStart = 0.8f;
// In a view 500 high, the label box starts at y 477 and is 33 high, which centres the text at
// 493.5.
constexpr float frequencyLabelTop = 0.954f, frequencyLabelWidth = 0.021f, frequencyLabelHeight = 0.066f;

constexpr int levelLabelMargin = 5, levelLabelWidth = 25, levelLabelHeight = 12;

struct Label
{
    float frequency;
    const char* text;
};

constexpr Label frequencyLabels[] {
    { 20, "20" },   { 50, "50" },   { 100, "100" }, { 200, "200" },   { 500, "500" },
    { 1000, "1k" }, { 2000, "2k" }, { 5000, "5k" }, { 10000, "10k" }, { 20000, "20k" }
};

// The alpha rises up to 100 Hz and falls from 10 kHz, linearly in hertz. 50 Hz gets about 0.23, 1
// kHz gets 0.4 and 15 kHz gets 0.25.
float getLineAlpha (float frequency)
{
    if (frequency < fullAlphaFromHz)
        return juce::jmap (frequency, lowestLineHz, fullAlphaFromHz, edgeAlpha, fullAlpha);

    if (frequency > fullAlphaToHz)
        return juce::jmap (frequency, fullAlphaToHz, highestLineHz, fullAlpha, edgeAlpha);

    return fullAlpha;
}

void drawFrequencyLine (juce::Graphics& g, juce::Rectangle<float> view, float frequency, juce::Colour colour)
{
    const float height = view.getHeight();
    const float thickness = height * AnalyserStyle::gridThickness;

    // The line keeps its full colour down to 80 % of the height, then fades out towards the
    // frequency labels at the bottom.
    g.setGradientFill (
        juce::ColourGradient::vertical (colour, lineFadeStart * height, colour.withAlpha (0.0f), height));
    g.fillRect (FrequencyAxis::toPosition (frequency) * view.getWidth() - thickness / 2.0f, 0.0f, thickness, height);
}

/** The multiples of the step that lie in the range. */
std::vector<float> getGridLevels (const DecibelRange& range)
{
    // Counting starts at a multiple of the step, not at the minimum: from -14 to 14 in steps of 6
    // gives -12, -6, 0, 6 and 12. A step of zero or less gives no levels, as the loop would not
    // end.
    std::vector<float> levels;

    if (range.step > 0.0f)
        for (float level = std::ceil (range.minimum / range.step) * range.step; level <= range.maximum;
             level += range.step)
            levels.push_back (level);

    return levels;
}
} // namespace

void drawFrequencyLines (juce::Graphics& g, juce::Rectangle<float> view)
{
    const auto decadeColour = AnalyserStyle::grid.withAlpha (decadeAlpha).brighter (decadeBrightening);

    for (const int decade : { 10, 100, 1000, 10000 })
    {
        for (int multiple = 1; multiple < 10; ++multiple)
        {
            const auto frequency = (float) (decade * multiple);

            // The loops run on to 90 kHz, and this test drops what lies on or beyond the ends of
            // the axis.
            if (frequency > FrequencyAxis::minimumHz && frequency < FrequencyAxis::maximumHz)
                drawFrequencyLine (g, view, frequency,
                                   multiple == 1 ? decadeColour
                                                 : AnalyserStyle::grid.withAlpha (getLineAlpha (frequency)));
        }
    }
}

void drawFrequencyLabels (juce::Graphics& g, juce::Rectangle<float> view)
{
    AnalyserStyle::useScaleText (g, view);
    const auto box = view.getProportion<float> ({ 0.0f, frequencyLabelTop, frequencyLabelWidth, frequencyLabelHeight });

    for (const auto& label : frequencyLabels)
    {
        const float x = FrequencyAxis::toPosition (label.frequency) * view.getWidth();
        g.drawText (label.text, box.withX (x - box.getWidth() / 2.0f), juce::Justification::centred);
    }
}

void drawLevelLines (juce::Graphics& g, juce::Rectangle<float> view, const DecibelRange& range)
{
    std::vector<float> positions;

    // Levels exactly at the ends of the range get no line here, though drawLevelLabels still
    // numbers them.
    for (const float level : getGridLevels (range))
        if (level != 0.0f && level > range.minimum && level < range.maximum)
            positions.push_back (range.toY (level, view.getHeight()));

    AnalyserStyle::drawHorizontalGrid (g, view, positions);
}

void drawLevelLabels (juce::Graphics& g, juce::Rectangle<float> view, const DecibelRange& range, int namedLevel,
                      float rightClearance)
{
    AnalyserStyle::useScaleText (g, view);
    // In a view 800 wide, a clearance of 40 puts the box at 735 to 760. Without clearance the
    // margin of 5 applies, and the box ends at 795.
    const int left =
        juce::roundToInt (view.getWidth() - std::max ((float) levelLabelMargin, rightClearance)) - levelLabelWidth;

    for (const float level : getGridLevels (range))
    {
        const int number = juce::roundToInt (level);
        const int top = juce::roundToInt (range.toY (level, view.getHeight())) - levelLabelHeight / 2;

        if (number != 0 && std::abs (number) != namedLevel)
            g.drawText (juce::String (number), left, top, levelLabelWidth, levelLabelHeight,
                        juce::Justification::centredRight, false);
    }
}
} // namespace SpectrumGrid
