/*
 * Reads frames of audio from the processor on a timer, has them analysed, and paints the resulting
 * curves under a frequency and level grid. Settings flow the other way: applySettings() configures
 * the analysis, passes the frame and hop sizes that result to the processor, and restarts the
 * timer. The width decides how many points a curve has, so there is nothing to draw until the view
 * has been given a size.
 */
#include "ui/analyser/spectrum/PureSpectrumComponent.h"

#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "korvex/product/keys/SessionKeys.h"
#include "ui/analyser/AnalyserSession.h"
#include "ui/analyser/AnalyserStyle.h"
#include "ui/analyser/spectrum/SpectrumGrid.h"

namespace
{
constexpr DecibelRange spectrumRange { -96.0f, 0.0f, 12.0f };
constexpr int averageStereoMode = 1;
constexpr size_t pointsPerPixel = 2;

const juce::Colour areaTop { 0xff302f30 }, areaBottom { 0xff1a1a1a };
const auto peakColour = juce::Colour (0xff808082).withBrightness (0.4f);
constexpr float peakThickness = 0.0023972602f; // of the height
} // namespace

PureSpectrumComponent::PureSpectrumComponent (KorvexProfilerAudioProcessor& owner) : processor (owner)
{
    setOpaque (true);
    applySettings();
}

PureSpectrumComponent::~PureSpectrumComponent()
{
    // The flag lives in the processor, so it has to be cleared when the view goes.
    processor.analysers.spectrum.setShowing (false);
}

void PureSpectrumComponent::setSampleRate (float newRate)
{
    // Zero, negative and NaN all fail this test and keep the last rate, but the settings are read
    // again in either case.
    if (newRate > 0.0f)
        sampleRate = newRate;

    applySettings();
}

void PureSpectrumComponent::applySettings()
{
    const auto read = [this] (const char* key) { return AnalyserSession::getNumber (processor, key); };

    analysis.configure ({ .windowSize = read (SessionKeys::analyzerWindowSize),
                          .windowType = read (SessionKeys::analyzerWindowType),
                          .peakHoldMs = read (SessionKeys::analyzerPeakHoldTime),
                          .averagingMs = read (SessionKeys::analyzerAveragingTime) },
                        sampleRate);

    averagesChannels = read (SessionKeys::analyzerStereoMode) == averageStereoMode;
    // Has to follow configure(), which works out both sizes.
    processor.analysers.spectrum.setWindow (analysis.getFftSize(), analysis.getHopSize());
    startRefreshing();
    repaint();
}

void PureSpectrumComponent::startRefreshing()
{
    if (const int interval = AnalyserSession::getRefreshInterval (processor); interval > 0)
        startTimer (interval);
    else
        stopTimer();
}

void PureSpectrumComponent::resetPeaks()
{
    analysis.resetPeaks();
    repaint();
}

void PureSpectrumComponent::resized()
{
    // A view 400 pixels wide gets 800 points. The curves start again from the floor, so a resize
    // also loses the held peaks.
    analysis.setNumPoints (pointsPerPixel * (size_t) getWidth());
}

void PureSpectrumComponent::visibilityChanged()
{
    processor.analysers.spectrum.setShowing (isShowing());
    resetPeaks();
}

void PureSpectrumComponent::timerCallback()
{
    auto& fifo = processor.analysers.spectrum;
    const bool isOnScreen = isShowing();
    // JUCE does not call visibilityChanged() when only a parent is hidden, so the state is polled
    // here as well.
    fifo.setShowing (isOnScreen);

    if (isOnScreen && fifo.readFrame ([this] (const auto& frame) { analysis.computeSpectrum (frame); }))
        repaint();
}

DecibelRange PureSpectrumComponent::getGridRange() const
{
    return spectrumRange;
}

void PureSpectrumComponent::paint (juce::Graphics& g)
{
    const auto view = getLocalBounds().toFloat();
    AnalyserStyle::fillBackground (g, view);

    // computeSpectrum() averages the first two channels even for a mono frame, which leaves the
    // second one as it was. The average is therefore drawn only when the frame had more than one
    // channel.
    if (analysis.getNumChannels() > 1 && averagesChannels)
        drawCurve (g, analysis.getAverage());
    else
        for (size_t channel = 0; channel < analysis.getNumChannels(); ++channel)
            drawCurve (g, analysis.getChannel (channel));

    SpectrumGrid::drawFrequencyLines (g, view);
    SpectrumGrid::drawFrequencyLabels (g, view);
    SpectrumGrid::drawLevelLines (g, view, getGridRange());
}

void PureSpectrumComponent::drawCurve (juce::Graphics& g, const SpectrumAnalysis::Curve& curve)
{
    if (curve.levels.empty())
        return;

    const auto view = getLocalBounds().toFloat();

    // The path is shared with the peak line below, so the area must be filled before the path is
    // traced again.
    tracePoints (curve.levels);
    path.lineTo (view.getBottomRight());
    path.lineTo (view.getBottomLeft());
    path.closeSubPath();
    g.setGradientFill (juce::ColourGradient::vertical (areaTop, areaBottom, view));
    g.fillPath (path);

    tracePoints (curve.peaks);
    g.setColour (peakColour);
    g.strokePath (path, juce::PathStrokeType (view.getHeight() * peakThickness));
}

void PureSpectrumComponent::tracePoints (const std::vector<float>& levels)
{
    const auto height = (float) getHeight();
    // One gap fewer than points puts the last point on the right edge: 800 points over 400 pixels
    // lie 400 / 799 apart. Two points per pixel means that a curve which is not empty has at least
    // two, so this never divides by zero.
    const float spacing = (float) getWidth() / (float) (levels.size() - 1);

    path.clear();
    path.startNewSubPath (0.0f, spectrumRange.toY (levels.front(), height));

    for (size_t point = 1; point < levels.size(); ++point)
        path.lineTo ((float) point * spacing, spectrumRange.toY (levels[point], height));
}
