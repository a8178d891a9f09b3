/*
 * Moves waveform bins from the processor's feed into a column history on each timer tick, and
 * paints that history. When the history fills up, the picture is kept as a snapshot and the
 * history wraps; the next paints slide the snapshot left while new columns are drawn beside it.
 * The feed's bins and the history's columns must cover the same number of samples, so
 * restartPicture sets both together. Scroll speed, refresh interval and kind of picture come from
 * the session.
 */
#include "ui/analyser/waveform/WaveformComponentV2.h"

#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "korvex/product/keys/SessionKeys.h"
#include "ui/analyser/AnalyserSession.h"

namespace
{
struct ScrollMode
{
    const char* caption;
    double spanSeconds;
};

constexpr std::array<ScrollMode, 3> scrollModes { { { "1x", 10.0 }, { "1/2x", 20.0 }, { "1/4x", 40.0 } } };

// Ids are positions in the table counted from 1, which leaves 0 for no choice.
bool isScrollModeKnown (int id)
{
    return id >= 1 && id <= (int) scrollModes.size();
}

/** An id of no mode scrolls like the first. */
const ScrollMode& getScrollMode (int id)
{
    return isScrollModeKnown (id) ? scrollModes[(size_t) id - 1] : scrollModes[0];
}

constexpr int fewestColumns = 256, mostColumns = 1280;
constexpr double tagWindowSeconds = 1.0;
constexpr double slideMs = 200.0;
constexpr float selectorFontScale = 0.19f;

juce::StringArray getScrollTexts()
{
    juce::StringArray texts;

    for (const auto& mode : scrollModes)
        texts.add (juce::String (mode.caption) + " Scroll");

    return texts;
}
} // namespace

WaveformComponentV2::WaveformComponentV2 (KorvexProfilerAudioProcessor& owner)
    : processor (owner),
      scrollSelector ("Scroll speed", getScrollTexts(), selectorFontScale)
{
    // JUCE draws nothing behind an opaque component, so paint has to cover the whole area.
    setOpaque (true);

    // The speed is taken from the session here and on a choice only; the ticks refresh just what the selector shows.
    const int id = AnalyserSession::getNumber (processor, SessionKeys::waveformViewScrollMode);
    // The span has to be set before setSampleRate, which lays out the columns with it.
    spanSeconds = getScrollMode (id).spanSeconds;
    scrollSelector.showItem (id);
    scrollSelector.setCaption (getScrollMode (id).caption);
    scrollSelector.onChoice = [this] (int choice) { scrollModeSelected (choice); };
    addAndMakeVisible (scrollSelector);

    setSampleRate (processor.getSampleRate());
    startRefreshing();
    updateScrollLabel();
}

WaveformComponentV2::~WaveformComponentV2()
{
    // The feed belongs to the processor and lives on, so it must not stay set up for a view that
    // is gone.
    processor.analysers.waveform.setShowing (false);
    processor.analysers.waveform.setSamplesPerBin (0);
}

// JUCE reports a rate of 0 until the processor is prepared. The last rate, at first 48000, then
// stays in use, but the picture still starts again.
void WaveformComponentV2::setSampleRate (double newRate)
{
    if (newRate > 0.0)
        sampleRate = newRate;

    restartPicture();
}

void WaveformComponentV2::startRefreshing()
{
    if (const int interval = AnalyserSession::getRefreshInterval (processor); interval > 0)
        startTimer (interval);
    else
        stopTimer();
}

size_t WaveformComponentV2::getColumnCountForWidth() const
{
    // Roughly one column per pixel: a view 1000 wide gets 1000 columns, one 1600 wide gets 1280.
    return (size_t) std::clamp (getWidth(), fewestColumns, mostColumns);
}

void WaveformComponentV2::restartPicture()
{
    history.restart (getColumnCountForWidth(), (size_t) (spanSeconds * sampleRate),
                     (size_t) (tagWindowSeconds * sampleRate));

    auto& feed = processor.analysers.waveform;
    // The new length is set before the queue is emptied; in the other order, a bin of the old
    // length could still slip in between.
    feed.setSamplesPerBin ((int) history.getSamplesPerColumn());

    // The waiting bins have the old length.
    for (WaveformBin bin; feed.pop (bin);)
        continue;

    snapshot = {};
    repaint();
}

void WaveformComponentV2::scrollModeSelected (int id)
{
    if (id == 0)
        return;

    spanSeconds = getScrollMode (id).spanSeconds;
    restartPicture();
    // Stored before the label is updated, because updateScrollLabel reads the mode back from the
    // session.
    processor.setSessionMetadataChecked (SessionKeys::waveformViewScrollMode, id);
    updateScrollLabel();
}

void WaveformComponentV2::updateScrollLabel()
{
    const int id = AnalyserSession::getNumber (processor, SessionKeys::waveformViewScrollMode);

    // A value of no mode leaves the caption as it was.
    if (isScrollModeKnown (id))
        scrollSelector.setCaption (getScrollMode (id).caption);

    scrollSelector.setLit (true);
    scrollSelector.showItem (id);
}

void WaveformComponentV2::resized()
{
    scrollSelector.placeInParent (AnalyserSelector::Slot::corner);

    // A resize that leaves the column count alone, such as from 1300 to 1500 pixels, keeps the
    // history. The snapshot goes in either case, as it has the old size.
    if (getColumnCountForWidth() != history.getNumColumns())
        restartPicture();

    snapshot = {};
    history.clearTags();
}

void WaveformComponentV2::visibilityChanged()
{
    processor.analysers.waveform.setShowing (isShowing());
}

void WaveformComponentV2::timerCallback()
{
    const double nowMs = juce::Time::getMillisecondCounterHiRes();

    // Asked on each tick as well, because hiding a parent does not call this component's
    // visibilityChanged.
    processor.analysers.waveform.setShowing (isShowing());
    updateScrollLabel();

    // A slide needs repaints even without new columns. Repainting is deferred, so the paint
    // already sees the progress and snapshot as set below, and the last one shows the plain
    // picture.
    if (takeColumns (nowMs) || snapshot.isValid())
        repaint();

    slideProgress = (nowMs - slideStartMs) / slideMs;

    if (slideProgress >= 1.0)
        snapshot = {};

    history.removeOldTags (nowMs);
}

bool WaveformComponentV2::takeColumns (double nowMs)
{
    bool tookAny = false;

    for (WaveformBin bin; processor.analysers.waveform.pop (bin); tookAny = true)
    {
        history.add (bin, nowMs);

        if (! history.isFull())
            continue;

        // A slide under way keeps its snapshot, even if the history fills up again.
        if (snapshot.isNull() && isShowing() && ! getBounds().isEmpty())
        {
            renderSnapshot();
            slideStartMs = nowMs;
        }

        // The wrap comes after the snapshot, which needs all the columns, and also happens without
        // one, since a full history takes no more bins.
        history.wrap();
    }

    return tookAny;
}

WaveformPainter WaveformComponentV2::makePainter (juce::Graphics& g) const
{
    auto picture = WaveformPainter::Picture::clipper;

    // If both flags are set, the limiter wins; with neither, the clipper is shown.
    if (AnalyserSession::getFlag (processor, SessionKeys::waveformViewIsLimiter))
        picture = WaveformPainter::Picture::limiter;
    else if (AnalyserSession::getFlag (processor, SessionKeys::waveformViewIsGate))
        picture = WaveformPainter::Picture::gate;

    return { g, getLocalBounds(), history, picture };
}

void WaveformComponentV2::renderSnapshot()
{
    snapshot = juce::Image (juce::Image::ARGB, getWidth(), getHeight(), true);

    // The scale labels are left out, so they do not slide along with the picture.
    juce::Graphics g (snapshot);
    const auto painter = makePainter (g);
    painter.drawBackgroundAndGrid();
    painter.drawTrace();
}

void WaveformComponentV2::paint (juce::Graphics& g)
{
    const auto painter = makePainter (g);
    painter.drawBackgroundAndGrid();

    if (snapshot.isValid())
    {
        drawSlide (g, painter);
        return;
    }

    painter.drawTrace();
    painter.drawScaleLabels();
}

void WaveformComponentV2::drawSlide (juce::Graphics& g, const WaveformPainter& painter) const
{
    // With a width of 1000, 200 pixels are kept and the snapshot travels 800 to the left; at a
    // progress of 0.25 it has moved by 200. The new trace is clipped to the right of those 200
    // pixels.
    const double keptWidth = WaveformHistory::keptProportion * getWidth();
    const juce::Graphics::ScopedSaveState savedState (g);

    // JUCE draws images with the opacity of the current colour, so an opaque one is set first.
    g.setColour (juce::Colours::black);
    g.drawImageAt (snapshot, -juce::roundToInt ((getWidth() - keptWidth) * slideProgress), 0);
    g.reduceClipRegion (getLocalBounds().withLeft (juce::roundToInt (keptWidth)));
    painter.drawTraceOverSnapshot();
}
