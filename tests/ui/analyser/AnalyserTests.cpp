/*
 * Checks the spectrum analysis and the waveform history on their own, then the whole analyser
 * panel as the host, the mouse and the audio drive it. The fixture puts the panel in a real window
 * over a playing plug-in, and its tests act through parameters, session values and input events,
 * then read back parameters, captions or counted pixels. Timer callbacks are called by hand, so a
 * change of a parameter or of the chain is normally followed by a tick before the view is read.
 * The fixture also counts the edit gestures that the host is told of, and several tests end by
 * requiring as many ended as begun.
 */
#include "korvex/product/ParameterBlocks.h"
#include "korvex/product/keys/SessionKeys.h"
#include "support/Music.h"
#include "support/PlayingProcessor.h"
#include "support/ScratchHome.h"
#include "support/views/ViewTest.h"
#include "ui/analyser/AnalyserSession.h"
#include "ui/analyser/AnalyserStyle.h"
#include "ui/analyser/AudioAnalyzerComponent.h"

using namespace support;

namespace
{
constexpr auto eq = eqParameterBlocks[0];
constexpr auto midBand = eq.getBand (1);
// Handles count the high-pass as 0 and the low-pass as 4, so parameter band n is handle n + 1:
// getBand (1) above is handle 2.
constexpr size_t midHandle = 2;

// Listens to the processor itself, as a host would, because an unbalanced gesture cannot be seen
// in the parameter values.
class Analyser : public ViewTest, private juce::AudioProcessorListener
{
protected:
    Analyser()
    {
        // The EQ has to be in the chain before the first tick, since the panel picks its view from
        // the chain and most tests start on the spectrum.
        plugin.setChain ({ ModuleId::eq1 });
        processor.setEditorOpen (true);
        processor.addListener (this);
        panel.sampleRateChanged (48000);
        window.show (panel);
        tick();
    }

    // The listener goes first: the processor is a member and outlives this body, but must not call
    // a fixture that is being taken apart.
    ~Analyser() override { processor.removeListener (this); }

    // One round of the timers. The panel comes first, as it decides which view is shown, and
    // messages that the callbacks posted are delivered before the caller looks.
    void tick()
    {
        panel.timerCallback();
        spectrum.timerCallback();
        waveform.timerCallback();
        pumpPendingMessages();
    }

    // Feeds the audio in blocks of 1600 samples, which at 48 kHz is a thirtieth of a second, with
    // one callback of both views after each block. A shorter remainder is not played; 2.1 seconds
    // are 100800 samples, or exactly 63 blocks.
    void playMusic (double seconds)
    {
        Stereo music { makeMusic (seconds, 48000, 1), makeMusic (seconds, 48000, 2) };

        for (size_t start = 0; start + 1600 <= music.left.size(); start += 1600)
        {
            plugin.process (music, start, 1600);
            spectrum.timerCallback();
            waveform.timerCallback();
        }
    }

    juce::Point<int> handle (size_t band) const { return spectrum.getHandlePosition (band).roundToInt(); }

    // Opens the popup of a band and returns where its handle is. It checks with EXPECT because
    // ASSERT can only be used in functions that return nothing, so after a timeout the test still
    // goes on.
    juce::Point<int> hover (size_t band)
    {
        // Starts from a corner, so that the next move is a fresh arrival even if the mouse already
        // rests on the handle.
        moveMouse (spectrum, juce::Point (5, 5));
        moveMouse (spectrum, handle (band));
        EXPECT_TRUE (pumpUntil ([this] { return popup.isVisible(); }, 5000));
        return handle (band);
    }

    juce::String getViewName() { return getShownText (getByText<juce::ComboBox> (panel, "Analyser view")); }

    // The order of the members matters. The home exists before the plug-in starts, and in the
    // reverse order the panel goes before the window that shows it, and the window before the
    // processor that it edits.
    ScratchHome home;
    PlayingProcessor plugin;
    KorvexProfilerAudioProcessor& processor = plugin.processor;
    int numBegun = 0, numEnded = 0;

    ViewWindow window { processor };
    AudioAnalyzerComponent panel { processor, {} };
    // Hidden children are searched too, because the spectrum and the waveform are not both visible
    // and the popup starts out hidden.
    SpectrumComponentV2& spectrum = getChild<SpectrumComponentV2> (panel, Search::includeHidden);
    WaveformComponentV2& waveform = getChild<WaveformComponentV2> (panel, Search::includeHidden);
    EqChannelPopup& popup = getChild<EqChannelPopup> (panel, Search::includeHidden);

private:
    // JUCE leaves these two without a body, so they have to be here although only the gestures
    // count.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++numBegun; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++numEnded; }
};
} // namespace

TEST (SpectrumAnalysis, ASineReadsAtItsFrequencyAndLevelLessTheWindowsLoss)
{
    // The mean of each window's samples, found by type - 1. A sine in the middle of a bin reads
    // lower by this factor: 0.25 under a gain of 0.5 gives 0.125, or about -18.1 dB.
    constexpr double coherentGains[] { 1, 0.5, 0.54, 0.42, 0.35875, 1 };

    for (const float rate : { 32000.0f, 44100.0f, 96000.0f, 192000.0f })
    {
        for (int type = 1; type <= 6; ++type)
        {
            SpectrumAnalysis analysis;
            // An averaging time of 1 ms lets a single frame reach its full level; a longer one
            // would hold it back.
            analysis.configure ({ .windowType = type, .averagingMs = 1 }, rate);
            analysis.setNumPoints (20000);

            // Exactly 20 cycles fit the transform, so the tone falls on a bin and loses nothing by
            // lying between two.
            const double frequency = 20.0 * rate / analysis.getFftSize();
            const auto sine = makeSine<float> (frequency, rate, (size_t) analysis.getFftSize(), 0.25);
            analysis.computeSpectrum ({ 1, { sine } });

            const auto& levels = analysis.getChannel (0).levels;
            const auto top = (size_t) (std::ranges::max_element (levels) - levels.begin());
            EXPECT_NEAR (analysis.getFrequencies()[top], frequency, 0.5) << rate << " " << type;
            EXPECT_NEAR (levels[top], toDecibels (0.25 * coherentGains[type - 1]), 0.1) << rate << " " << type;

            // Of the four rates only 32000 comes here. It holds nothing above 16 kHz, so the last
            // point must give exactly the floor and not a value carried over from lower points.
            if (rate < 44000)
            {
                EXPECT_EQ (levels.back(), SpectrumAnalysis::floorDb);
            }
        }
    }
}

TEST (SpectrumAnalysis, PeaksAndLevelsFallByTheirTimes)
{
    // At this rate a second is 80 hops, or 10 of the frames that the averaging counts in.
    constexpr float rate = 40960.0f;
    const std::vector<float> silence (2048);
    auto click = silence;
    // One sample alone has the same strength at every frequency, so two points are enough and the
    // first can stand for the rest.
    click[0] = 1.0f;

    const auto playClicksThenSilence = [&] (SpectrumAnalysis::Settings settings, int numSilentFrames)
    {
        SpectrumAnalysis analysis;
        analysis.configure (settings, rate);
        analysis.setNumPoints (2);

        // The 200 frames below zero carry clicks, so levels and peaks have settled before the
        // silence starts at frame 0.
        for (int frame = -200; frame < numSilentFrames; ++frame)
            analysis.computeSpectrum ({ 1, { frame < 0 ? click : silence } });

        // The return type is deduced without a reference, so the caller gets a copy that outlives
        // the local analysis.
        return analysis.getChannel (0);
    };

    // A click reads the same everywhere, and silence 100 dB below it.
    const double clickDb = 6.0 - toDecibels (2048.0);
    const double oneOverE = std::exp (-1.0);

    // 80 silent frames are one second here, which is the hold time. The peak has then fallen to
    // 1/e of its amplitude, about 8.7 dB, from -60.2 to -68.9 dB.
    const auto held = playClicksThenSilence ({ .peakHoldMs = 1000, .averagingMs = 1 }, 80);
    EXPECT_NEAR (held.peaks[0], clickDb + toDecibels (oneOverE), 0.05);

    // Averaging works on decibels instead of amplitudes. After one time constant, 10 frames, the
    // level has covered 63.2 of the 100 dB down to silence and stands near -123.4 dB.
    const auto averaged = playClicksThenSilence ({ .averagingMs = 1000 }, 10);
    EXPECT_NEAR (averaged.levels[0], clickDb - 100.0 * (1.0 - oneOverE), 0.05);
}

TEST (WaveformHistory, TagsTheStrongestReductionOfASecondAndKeepsAFifthAtTheWrap)
{
    WaveformHistory history;
    history.restart (1154, 480000, 48000);
    // 480000 samples over 1154 columns are 415.9, cut down to 415, so the picture fills slightly
    // before its ten seconds are over.
    EXPECT_EQ (history.getSamplesPerColumn(), 415u);

    // A second is about 116 columns, so the two deep reductions, at 10 and 1000, lie in different
    // seconds and each earns its own tag.
    for (int i = 0; ! history.isFull(); ++i)
    {
        WaveformBin bin;
        bin.gainDbPairs[0].maximum = i == 10 || i == 1000 ? -3.2f : -0.5f;
        history.add (bin, 0);
    }

    EXPECT_EQ (history.getTags().size(), 2u);
    history.wrap();
    // A fifth of 1154 is 230.8, kept as 231 columns. They begin at the old column 923, so the tag
    // at 10 is gone and the one at 1000 must have moved along to the column that still holds -3.2
    // dB.
    EXPECT_EQ (history.getColumns().size(), 231u);
    ASSERT_EQ (history.getTags().size(), 1u);
    EXPECT_EQ (history.getColumns()[history.getTags()[0].column].gainDb, -3.2f);

    history.removeOldTags (15001);
    EXPECT_TRUE (history.getTags().empty());
}

// Compares the drawn curve with sines sent through the real processing, for the shapes and slopes
// of a band and the slopes of both cuts.
TEST_F (Analyser, TheCurveIsTheResponseThatTheAudioGets)
{
    const auto measure = [this] (double frequency)
    {
        // The reset removes what the last setting left in the filters. Only the final 4800 samples
        // are measured, so the onset of the sine does not count.
        processor.resetProcessing();
        return toDecibels (getRms (std::span<const float> (plugin.playSine (frequency, 0.01, 0.2).left).last (4800)));
    };

    const auto& model = spectrum.getModel();
    const std::array<size_t, 2> points { 490, 520 }; // on both sides of 1 kHz
    // Taken while the EQ is still flat and subtracted from each later reading, so that whatever
    // else the path does to the level cancels out.
    const double flat = measure (1000);

    const auto compare = [&]
    {
        tick();

        for (const auto point : points)
            EXPECT_NEAR (model.getSum()[point], measure (model.getFrequencies()[point]) - flat, 0.15);
    };

    // 0.5 is 0 dB, so 0.8 is a boost. At 0 dB a peak or shelf would be flat and prove nothing.
    plugin.set (midBand.gain, 0.8f);

    for (int shape = 0; shape < numEqShapes; ++shape)
    {
        // The first four shapes have six slopes to choose from; the shelves and the peak are
        // measured once.
        for (int slope = 0; slope < (shape < 4 ? 6 : 1); ++slope)
        {
            SCOPED_TRACE (testing::Message() << "shape " << shape << ", slope " << slope);
            // Aims at the middle of a choice's share of the range, so that rounding cannot land on
            // a neighbour: shape 2 of 7 gives 2.5 / 7, about 0.36.
            plugin.set (midBand.shape, ((float) shape + 0.5f) / numEqShapes);
            plugin.set (midBand.slope, ((float) slope + 0.5f) / 6);
            compare();
        }
    }

    // Nothing is switched off between the rounds, so the low-pass is measured together with the
    // high-pass at its last slope and the band at its last shape. The sum of the curves is tested
    // too.
    for (const auto cut : { eq.getHighPass(), eq.getLowPass() })
    {
        plugin.set (cut.status, 1);
        // Puts the cut on the band's frequency, near the two measured points, where its slope
        // shows.
        plugin.set (cut.frequency, plugin.get (midBand.frequency));

        for (int slope = 0; slope < 9; ++slope)
        {
            plugin.set (cut.slope, (float) slope / 8);
            compare();
        }
    }
}

TEST_F (Analyser, TheMouseEditsABandInBalancedGestures)
{
    const auto start = hover (midHandle);
    const auto target = juce::Point (spectrum.frequencyToX (2000), spectrum.eqDbToY (6)).roundToInt();
    drag (spectrum, target - start, start);
    EXPECT_NEAR (spectrum.getModel().getBand (midHandle).getFrequency(), 2000, 10);
    EXPECT_NEAR (plugin.get (midBand.gain), 0.7, 0.003);
    // The one drag moves frequency and gain, and each has its own gesture.
    EXPECT_EQ (numBegun, 2);

    turnWheel (spectrum, 0.1f, hover (midHandle));
    EXPECT_NEAR (plugin.get (midBand.bandwidth), 0.55, 1e-4);

    // A double-click switches the band off but leaves its handle in place, which the next hover
    // relies on.
    doubleClick (spectrum, hover (midHandle));
    EXPECT_EQ (plugin.get (midBand.status), 0);

    // Exactly: a preset stores what this gives.
    click (spectrum, hover (midHandle), leftButton | juce::ModifierKeys::altModifier);
    EXPECT_EQ (plugin.get (midBand.bandwidth), 0.5f);
    EXPECT_NEAR (plugin.get (midBand.gain), 0.5, 1e-6);

    // A right-button drag on a cut's handle changes the slope alone, so the frequency has to stay
    // at 0.
    drag (spectrum, { 0, -75 }, hover (0), rightButton);
    EXPECT_EQ (plugin.get (eq.getHighPass().slope), 0.5f);
    EXPECT_EQ (plugin.get (eq.getHighPass().frequency), 0);
    EXPECT_EQ (numEnded, numBegun);
}

// Pressing the handle opens a gesture for the frequency and one for the gain. When the EQ goes
// off, the tick has to close both, since the button is still down and no release can be waited
// for.
TEST_F (Analyser, LosingTheEqInMidDragEndsItsGestures)
{
    pressMouse (spectrum, hover (midHandle));
    plugin.set (eq.status, 0);
    tick();
    EXPECT_EQ (numEnded, 2);
    EXPECT_FALSE (popup.isVisible());

    // The rest of the drag finds no band to edit. It must neither end the two gestures again nor
    // leave new ones open.
    moveMouse (spectrum, juce::Point (100, 100));
    releaseMouse();
    EXPECT_EQ (numEnded, numBegun);
}

TEST_F (Analyser, ThePopupTypesShapesSolosAndClosesABand)
{
    plugin.set (midBand.gain, 0.75f);
    plugin.set (eq.getBand (2).gain, 0.35f);
    plugin.set (eq.getHighPass().status, 1);
    plugin.set (eq.getHighPass().frequency, 0.01f);
    playMusic (2.1);
    hover (midHandle);
    renderToPng (panel, "analyser-spectrum");

    doubleClick (getByText<juce::Slider> (popup, "Q"));
    // The field has to read past its own caption and take a comma as the decimal sign.
    typeText (popup, "Q: 1,5");
    pressKey (popup, juce::KeyPress::returnKey);
    EXPECT_NEAR (Halden::StudioEqModel::qFromNormalised (plugin.get (midBand.bandwidth)), 1.5, 1e-3);

    clickButton (popup, "EqShapeButton");
    clickButton (popup, "BSF");
    // The band-stop is shape 3 of 0 to 6, hence 3 / 6. Its slope now shows as text, which a peak
    // would not have.
    EXPECT_EQ (plugin.get (midBand.shape), 0.5f);
    EXPECT_TRUE (getShownTexts (popup).contains ("12 dB/oct"));

    clickButton (popup, "Listen");
    EXPECT_EQ (plugin.get (midBand.solo), 1);
    clickButton (popup, "EqShapeButton");
    renderToPng (panel, "analyser-solo");

    clickButton (popup, "Close");
    // Closing switches the band off and puts its shape back to the last choice, the peak, but
    // leaves the solo as it was. The solo is cleared further down, when the view moves on to
    // another EQ.
    EXPECT_EQ (plugin.get (midBand.status), 0);
    EXPECT_EQ (plugin.get (midBand.shape), 1);
    EXPECT_EQ (plugin.get (midBand.solo), 1);
    EXPECT_EQ (numEnded, numBegun);

    plugin.setChain ({ ModuleId::eq2 });
    tick();
    EXPECT_EQ (plugin.get (midBand.solo), 0);
}

TEST_F (Analyser, ADragWidensTheChosenRange)
{
    auto& box = getByText<juce::ComboBox> (spectrum, "EQ range");
    box.setSelectedId (1, juce::sendNotificationSync);
    // The axis glides to its new range, so the test waits until 3 dB has arrived at y = 13 before
    // it uses positions.
    ASSERT_TRUE (pumpUntil ([this] { return std::abs (spectrum.eqDbToY (3) - 13) < 0.01f; }));

    pressMouse (spectrum, hover (midHandle));
    // The top edge lies above the 3 dB line at 13, so the range steps up to 6 dB. Going back down
    // within the same drag must restore the 3 dB that were chosen.
    moveMouse (spectrum, handle (midHandle).withY (0));
    EXPECT_EQ (box.getText(), "6 dB");
    moveMouse (spectrum, handle (midHandle).withY (219));
    EXPECT_EQ (box.getText(), "3 dB");
    releaseMouse();
}

TEST_F (Analyser, TheViewFollowsTheChainAndKeepsAChoiceThatIsOnItsWay)
{
    using enum ModuleId;

    // Every step starts from the view that the step before it left, so the order is part of the
    // test. The chain with the gate alone shows the clipper right after clipper and gate, but the
    // gate right after the limiter.
    const std::pair<std::vector<ModuleId>, const char*> steps[] {
        { { eq1, eq3 }, "EQ 3" }, { { eq1, gate }, "EQ 1" },  { { clipper, gate }, "Clipper" },
        { { gate }, "Clipper" },  { { limiter }, "Limiter" }, { { gate }, "Gate" },
        { { eq2, gate }, "EQ 2" }
    };

    for (const auto& [chain, name] : steps)
    {
        plugin.setChain (chain);
        tick();
        EXPECT_EQ (getViewName(), name);
        EXPECT_EQ (spectrum.isVisible(), getViewName().startsWith ("EQ"));
    }

    // Without a second argument the box tells its listeners later, by a message. The tick runs the
    // panel's callback before that message arrives, and the callback must not put the old view
    // back over the new choice.
    getByText<juce::ComboBox> (panel, "Analyser view").setSelectedId ((int) AnalyserView::gate);
    tick();
    EXPECT_EQ (getViewName(), "Gate");
    EXPECT_TRUE (waveform.isVisible());
}

TEST_F (Analyser, EachWaveformShowsItsModuleAtWork)
{
    plugin.set (ParameterIndex::limiterThreshold, 0.6f);
    plugin.set (ParameterIndex::clipperCeiling, 0.6f);
    plugin.set (ParameterIndex::gateThreshold, 0.75f);

    for (const auto module : { ModuleId::gate, ModuleId::limiter, ModuleId::clipper })
    {
        plugin.setChain ({ module });
        tick();
        // Starts the history afresh, so that the columns counted below come from these 8 seconds
        // alone: 384000 / 415 is about 925, short of the 1154 at which the picture would wrap.
        panel.sampleRateChanged (48000);
        playMusic (8);

        EXPECT_NEAR ((double) waveform.getHistory().getColumns().size(), 8 * 48000 / 415.0, 2);
        EXPECT_GT (countPixels (render (waveform), juce::Colour (0xffc16d36), 40), 200) << getViewName();
        renderToPng (panel, "analyser-" + getViewName().toLowerCase());
    }
}

// At this width a column takes about 831 samples. The first 9.5 seconds fill some 549 of 577
// columns, and the next second passes the end.
TEST_F (Analyser, TheFullPictureSlidesBackAndTheWritingGoesOn)
{
    plugin.set (ParameterIndex::clipperCeiling, 0.6f);
    plugin.setChain ({ ModuleId::clipper });
    panel.setSize (577, 219);
    tick();

    const auto countTraceInRightHalf = [this] {
        return countPixels (render (waveform).getClippedImage ({ 289, 30, 240, 189 }), juce::Colour (0xffc16d36), 40);
    };

    playMusic (9.5);
    Stereo music { makeMusic (1.0, 48000, 1), makeMusic (1.0, 48000, 2) };
    // The whole second is played before a single callback, so the wrap happens in that one call
    // and the picture can be caught before it slides.
    plugin.play (music);
    waveform.timerCallback();

    // A fifth of the old columns, about 115, and some 30 new ones remain, well below 192.
    EXPECT_LT (waveform.getHistory().getColumns().size(), 577u / 3);
    EXPECT_GT (countTraceInRightHalf(), 0) << "The old picture has not moved yet";
    renderToPng (panel, "analyser-slide");

    // Once the slide is over, what is left ends in the left half; the last line makes sure that
    // the picture was moved and not just emptied.
    EXPECT_TRUE (pumpUntil ([&] { return countTraceInRightHalf() == 0; }));
    EXPECT_GT (countPixels (render (waveform), juce::Colour (0xffc16d36), 40), 0);
}

TEST_F (Analyser, TheScrollSpeedIsTakenAtTheStartAndOnAChoiceWhileTheTicksOnlyShowTheSession)
{
    // The expected value for a picture of so many seconds, cut down to whole samples. Modes 1, 2
    // and 3 stand for 10, 20 and 40 seconds.
    const auto samplesPerColumn = [] (WaveformComponentV2& view, double seconds)
    { return (size_t) (seconds * 48000) / view.getHistory().getNumColumns(); };
    const auto caption = [] (WaveformComponentV2& view)
    {
        return findChild<juce::Label> (getChild<AnalyserSelector> (view, Search::includeHidden), Search::includeHidden)
            ->getText();
    };
    auto& box = getByText<juce::ComboBox> (waveform, "Scroll speed", Search::includeHidden);
    ASSERT_EQ (waveform.getHistory().getSamplesPerColumn(), samplesPerColumn (waveform, 10));

    // Written elsewhere, such as by another window on the same session: shown, but the speed stays.
    processor.setSessionMetadata (SessionKeys::waveformViewScrollMode, 3);
    tick();
    EXPECT_EQ (caption (waveform), "1/4x");
    EXPECT_EQ (box.getSelectedId(), 3);
    EXPECT_EQ (waveform.getHistory().getSamplesPerColumn(), samplesPerColumn (waveform, 10));

    processor.setSessionMetadata (SessionKeys::waveformViewScrollMode, 7);
    tick();
    // 7 is no mode, so the caption stays at what the valid 3 gave it.
    EXPECT_EQ (caption (waveform), "1/4x") << "A value of no mode leaves the caption";
    EXPECT_EQ (waveform.getHistory().getSamplesPerColumn(), samplesPerColumn (waveform, 10));

    // A choice made in the box does all three things: it changes the caption, is stored in the
    // session and takes effect on the speed.
    box.setSelectedId (2);
    tick();
    EXPECT_EQ (caption (waveform), "1/2x");
    EXPECT_EQ (AnalyserSession::getNumber (processor, SessionKeys::waveformViewScrollMode), 2);
    EXPECT_EQ (waveform.getHistory().getSamplesPerColumn(), samplesPerColumn (waveform, 20));

    plugin.setChain ({ ModuleId::limiter });
    tick();

    for (const float scale : { 0.5f, 0.75f, 1.0f })
    {
        panel.setSize (juce::roundToInt (1154 * scale), juce::roundToInt (438 * scale));
        renderToPng (panel, "analyser-scroll-" + juce::String (scale));
    }

    // A new view does take its speed from the session: 3 gives 40 seconds, while 7 falls back to
    // 1x and 10 seconds.
    for (const auto& [stored, shown, seconds] : { std::tuple { 3, "1/4x", 40.0 }, { 7, "1x", 10.0 } })
    {
        processor.setSessionMetadata (SessionKeys::waveformViewScrollMode, stored);
        WaveformComponentV2 view { processor };
        EXPECT_EQ (caption (view), shown) << stored;
        EXPECT_EQ (view.getHistory().getSamplesPerColumn(), samplesPerColumn (view, seconds)) << stored;
    }
}

TEST_F (Analyser, TheEqEditorKeepsItsPopupBesideTheHandleAtEverySize)
{
    plugin.set (midBand.gain, 0.75f);
    plugin.set (eq.getHighPass().status, 1);
    playMusic (2.1);

    for (const auto scale : { 0.5, 0.75, 1.0 })
    {
        panel.setSize (juce::roundToInt (1154 * scale), juce::roundToInt (438 * scale));
        tick();
        hover (midHandle);

        // The space that the handle takes, 9 pixels each way, which the popup may not touch even
        // at half size.
        const auto handleArea = juce::Rectangle<int> (9, 9).withCentre (handle (midHandle));
        EXPECT_FALSE (popup.getBounds().intersects (handleArea)) << scale;
        EXPECT_TRUE (spectrum.getLocalBounds().contains (popup.getBounds())) << scale;
        renderToPng (panel, "analyser-eq-" + juce::String (juce::roundToInt (scale * 100)));
    }
}

TEST_F (Analyser, TheEqsLevelNumbersStayClearOfAHandleOnTheRightEdge)
{
    // The low-pass handle rests at the top of the axis, at -3 dB; hovered, it draws its widest ring.
    constexpr size_t lowPassHandle = 4;
    auto& handles = getChild<EqControlPointComponent> (spectrum);
    // Set directly, because hover() would also open the popup and bring it into the pictures.
    handles.setHoveredBand (lowPassHandle);

    for (const auto scale : { 0.5, 0.75, 1.0 })
    {
        panel.setSize (juce::roundToInt (1154 * scale), juce::roundToInt (438 * scale));
        // The axis and the handle need several ticks to settle after the change of size.
        for (int glide = 0; glide < 12; ++glide)
            tick();

        // If the handle were not on the right edge, it could not reach the numbers and the count
        // below would be 0 for the wrong reason.
        ASSERT_EQ (handle (lowPassHandle).x, spectrum.getWidth()) << scale;

        // Two pictures that differ only by the handles show which pixels of the numbers the
        // handles paint over.
        handles.setVisible (false);
        const auto numbers = render (spectrum);
        handles.setVisible (true);
        const auto covered = render (spectrum);

        const auto isNumber = [&] (int x, int y)
        {
            const auto pixel = numbers.getPixelAt (x, y);
            return std::abs (pixel.getRed() - AnalyserStyle::scaleText.getRed()) < 40
                   && std::abs (pixel.getGreen() - AnalyserStyle::scaleText.getGreen()) < 40
                   && std::abs (pixel.getBlue() - AnalyserStyle::scaleText.getBlue()) < 40;
        };

        // Looks at the rightmost tenth only, where the numbers stand, and counts a pixel when it
        // has the colour of the text and changes once the handles are drawn.
        int numCoveredPixels = 0;

        for (int y = 0; y < numbers.getHeight(); ++y)
            for (int x = numbers.getWidth() * 9 / 10; x < numbers.getWidth(); ++x)
                if (isNumber (x, y) && numbers.getPixelAt (x, y) != covered.getPixelAt (x, y))
                    ++numCoveredPixels;

        EXPECT_EQ (numCoveredPixels, 0) << scale;
    }
}

TEST_F (Analyser, SeparateChannelsShowASignalThatOnlyOneOfThemHas)
{
    processor.setProgramMetadata (ProgramKeys::routing, ProgramValues::routingStereo);
    panel.setSize (577, 219);

    // The average of this noise and silence lies below the strip that is counted.
    const auto countPeakLine = [this]
    {
        for (int frame = 0; frame < 40; ++frame)
        {
            // Noise on the left and silence on the right: averaged they read lower than the noise
            // alone, so the peak line rises into the counted strip only when the channels are
            // shown apart.
            plugin.play ({ makeNoise<float> (1600, 0.5, 1), std::vector<float> (1600) });
            spectrum.timerCallback();
        }

        return countPixels (render (spectrum).getClippedImage ({ 0, 60, 530, 45 }), juce::Colour (0xff646466), 12);
    };

    const int averaged = countPeakLine();
    processor.setSessionMetadata (SessionKeys::analyzerStereoMode, 2);
    spectrum.applySettings();
    EXPECT_GT (countPeakLine(), averaged + 30);

    hover (midHandle);
    EXPECT_FALSE (popup.getBounds().contains (handle (midHandle)));
    renderToPng (panel, "analyser-separate");
}

TEST_F (Analyser, ThePopupShowsTheValuesOfTheBandsKindWhereTheyCanBeDragged)
{
    plugin.set (eq.getHighPass().status, 1);
    plugin.set (eq.getHighPass().frequency, 0.05f);
    tick();

    // The shown controls with their centres, to within the pixel that the scaled buttons round to.
    using Places = std::map<juce::String, juce::Point<int>>;

    const auto expectPlaces = [this] (size_t band, const Places& expected)
    {
        hover (band);
        Places shown;
        int numArrows = 0;

        // Buttons and sliders that show are keyed by title, else by name. Those with neither are
        // numbered in the order of the children, which is how the two arrows of the slope get
        // their keys.
        for (auto* control : findChildren<juce::Component> (popup))
            if ((dynamic_cast<juce::Slider*> (control) != nullptr || dynamic_cast<juce::Button*> (control) != nullptr)
                && control->isShowing())
                shown[control->getTitle().isNotEmpty()  ? control->getTitle()
                      : control->getName().isNotEmpty() ? control->getName()
                                                        : "arrow " + juce::String (++numArrows)] =
                    popup.getLocalArea (control, control->getLocalBounds()).getCentre();

        ASSERT_EQ (shown.size(), expected.size()) << band;

        // The limit of 1.5 admits one pixel in both directions at once, a distance of about 1.41.
        // The counts were compared first, so an unexpected control cannot go unnoticed here.
        for (const auto& [name, centre] : expected)
            EXPECT_LE (shown[name].getDistanceFrom (centre), 1.5f) << name << " of band " << band;
    };

    const Places buttons { { "On/Off", { 25, 25 } }, { "Listen", { 125, 25 } }, { "Close", { 150, 25 } } };
    const auto with = [&buttons] (Places places)
    {
        places.insert (buttons.begin(), buttons.end());
        return places;
    };

    expectPlaces (0, with ({ { "Frequency", { 75, 25 } },
                             { "Slope", { 75, 43 } },
                             { "arrow 1", { 109, 40 } },
                             { "arrow 2", { 109, 48 } } }));
    renderToPng (popup, "eq-popup-cut", 2.0f);

    const Places bandControls { { "EqShapeButton", { 25, 61 } }, { "Frequency", { 75, 25 } } };
    const auto withBand = [&] (Places places)
    {
        places.insert (bandControls.begin(), bandControls.end());
        return with (places);
    };

    expectPlaces (midHandle, withBand ({ { "Gain", { 75, 43 } }, { "Q", { 75, 61 } } }));

    // Shape 2, the band-pass, has no gain, so Q moves up into that row and the slope with its
    // arrows takes the row below.
    plugin.set (midBand.shape, 2.5f / numEqShapes);
    tick();
    expectPlaces (
        midHandle,
        withBand (
            { { "Q", { 75, 43 } }, { "Slope", { 75, 61 } }, { "arrow 1", { 109, 58 } }, { "arrow 2", { 109, 66 } } }));
    renderToPng (popup, "eq-popup-band-pass", 2.0f);

    // The arrows light while the mouse is over the slope, and the value follows a drag on its text.
    const auto arrows = findChildren<FilmStripIconButton> (popup);
    auto& slope = getByText<juce::Slider> (popup, "Slope");
    const auto before = plugin.get (midBand.slope);
    const auto begun = numBegun;
    moveMouse (slope);
    EXPECT_TRUE (arrows.front()->getToggleState() && arrows.back()->getToggleState());
    drag (slope, { 0, -60 });
    EXPECT_GT (plugin.get (midBand.slope), before);
    EXPECT_EQ (numBegun, begun + 1);
    EXPECT_EQ (numEnded, numBegun);
    moveMouse (popup, juce::Point (160, 70));
    EXPECT_FALSE (arrows.front()->getToggleState());

    // The shape menu stays open when the mouse leaves it downwards or just upwards, and closes when the mouse leaves
    // its own ground between two icons further upwards. (Leaving the whole popup is the spectrum's affair.)
    clickButton (popup, "EqShapeButton");
    auto& menu = getChild<EqShapeSelectionMenu> (popup);
    ASSERT_TRUE (menu.isVisible());

    for (const auto outside : { juce::Point (60, 30), juce::Point (60, -8) })
    {
        // Each round goes back inside first, so that the second move really leaves the menu.
        moveMouse (menu, juce::Point (60, 9));
        moveMouse (menu, outside);
        EXPECT_TRUE (menu.isVisible()) << outside.toString();
    }

    moveMouse (menu, juce::Point (21, 9));
    moveMouse (menu, juce::Point (21, -12));
    EXPECT_FALSE (menu.isVisible());
}

TEST_F (Analyser, ASoloLetsThroughTheBandsRegionAndItsHandleStandsForItsGain)
{
    auto& band = spectrum.getModel().getBand (midHandle);
    band.setFrequency (1000.0f);
    band.setQOrSlope (1.0f);
    const float x = band.getQNormalised();
    // Solved for a Q of 1, the formula gives x = 7.2 / 26.2, about 0.275.
    ASSERT_NEAR (0.2f + 19.8f * x / (9.0f - 8.0f * x), 1.0f, 1e-3f) << "the Q of the bandwidth's position";

    const auto describe = [&band] (int shape)
    {
        band.getShapeParameter()->setValueNotifyingHost (((float) shape + 0.5f) / numEqShapes);

        // With a Q of 1 at 1000 Hz the band's edges are 618 and 1618 Hz: 1000 Hz apart, with 1000
        // Hz as their geometric mean. A region with one edge gives 0 as its second frequency.
        const auto region = band.getSoloRegion();
        return juce::String (region.isEdge ? "edge " : "band ") + (region.isUpward ? "up " : "down ")
               + (region.isBandPass ? "pass " : "") + juce::String (juce::roundToInt (region.frequency1)) + " "
               + juce::String (juce::roundToInt (region.frequency2));
    };

    // LPF, HPF, BPF, BSF, LSF, HSF, Peak
    const juce::StringArray expected { "edge down 1000 0", "edge up 1000 0", "band up pass 618 1618",
                                       "band up 618 1618", "edge up 1000 0", "edge down 1000 0",
                                       "band up 618 1618" };

    for (int shape = 0; shape < numEqShapes; ++shape)
        EXPECT_EQ (describe (shape), expected[shape]) << shape;

    // A shelf's handle stands at half its gain, a peak's at its gain; a band-pass has no gain to set.
    auto& gain = *band.getGainParameter();
    const auto setGain = [&gain] (float decibels) { gain.setValueNotifyingHost (gain.convertTo0to1 (decibels)); };
    const auto getGain = [&gain] { return gain.convertFrom0to1 (gain.getValue()); };

    // Both directions for one shape: where the handle stands at a gain of 9 dB, and the gain after
    // the handle is put at -2 dB. A shelf gives 4.5 and -4; the band-pass stays at 0 and keeps its
    // 9.
    struct GainCase
    {
        int shape;
        float handleDb, gainForHandleAtMinus2;
    };

    for (const auto& [shape, handleDb, gainAfter] :
         { GainCase { 4, 4.5f, -4.0f }, GainCase { 6, 9.0f, -2.0f }, GainCase { 2, 0.0f, 9.0f } })
    {
        describe (shape);
        setGain (9.0f);
        EXPECT_NEAR (band.getHandleGainDb(), handleDb, 1e-4f) << shape;
        band.setHandleGainDb (-2.0f);
        EXPECT_NEAR (getGain(), gainAfter, 1e-4f) << shape;
    }

    const auto& lowPass = spectrum.getModel().getBand (4);
    EXPECT_TRUE (spectrum.getModel().getBand (0).getSoloRegion().isUpward);
    EXPECT_FALSE (lowPass.getSoloRegion().isUpward);
    EXPECT_TRUE (lowPass.getSoloRegion().isEdge);
    EXPECT_EQ (lowPass.getShape(), EqShape::lowPass);
}
