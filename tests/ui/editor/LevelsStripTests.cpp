/*
 * Checks the strip of level meters and global controls, and the functions that turn its values
 * into text and back. The plain tests call those functions directly. The fixture starts with an
 * empty chain, so that the output equals the input, then plays blocks of known amplitude and reads
 * the peak buttons at fixed places. The later tests fold out the global controls, drag them by
 * position and measure their value labels.
 */
#include "korvex/product/ParameterIndex.h"
#include "ui/editor/EditorTest.h"
#include "ui/editor/levels/LevelTexts.h"
#include "ui/look/Fonts.h"

using namespace support;

namespace
{
class LevelsStrip : public EditorTest
{
protected:
    LevelsStrip()
    {
        setChain ({});
        open();
    }

    ModuleMetersAndLevels& strip() { return find<ModuleMetersAndLevels>(); }
    // Finds a readout by its place within the strip, so the layout is tested along with it. If
    // something other than a text button lies there, the cast throws std::bad_cast.
    juce::TextButton& readoutAt (int x, int y)
    {
        return dynamic_cast<juce::TextButton&> (*strip().getComponentAt (x, y));
    }

    /** Input left and right, then output left and right. */
    juce::String getPeakTexts()
    {
        // The readouts are refreshed by a tick, so the texts would be out of date without it.
        tick();
        juce::StringArray texts;

        for (const int x : { 40, 75, 158, 192 })
            texts.add (readoutAt (x, 27).getButtonText());

        return texts.joinIntoString (" ");
    }
};
} // namespace

TEST (LevelTexts, ShowAndReadTheControls)
{
    // The amplitude is twice the control's value: 0.5 gives 1.0 or 0 dB, and 1.0 gives 2.0 or
    // about 6 dB.
    EXPECT_EQ (gainToText (0.5f), "0.0");
    EXPECT_EQ (gainToText (1.0f), "6.0");
    EXPECT_EQ (gainToText (0.0f), "-inf");
    // The share of the processed signal that each channel keeps.
    EXPECT_EQ (balanceToText (0.0f), "100% L | 0% R");
    // A channel keeps its full share until the balance passes the middle away from it. At 0.75 the
    // mid keeps 2 * (1 - 0.75) = 50 % and the side stays at 100 %.
    EXPECT_EQ (midSideBalanceToText (0.75f), "50% M | 100% S");
    // The percentage is cut off, not rounded: 99.9 becomes 99.
    EXPECT_EQ (percentToText (0.999f), "99 %");

    // Minus 6 dB is an amplitude of about 0.5012, and half of that is 0.2506. The second argument
    // is the value to keep when the text cannot be read.
    EXPECT_NEAR (textToGain ("-6", 0.4f), 0.2506f, 1e-4f);
    EXPECT_EQ (textToGain ("-120", 0.4f), 0.0f);
    EXPECT_EQ (textToGain ("9000", 0.4f), 1.0f);

    // A number followed by its unit is refused as well, and so is "nan", which some number parsers
    // accept.
    for (const auto* text : { "-6 dB", "loud", "nan" })
        EXPECT_EQ (textToGain (text, 0.4f), 0.4f) << text;
}

TEST (LevelTexts, AMeterReadsWhatLiesBelowA24BitSampleAsSilence)
{
    // The limit lies between 5.9e-8 and 6.0e-8, where 2^-24 is about 5.96e-8. These are plain
    // amplitudes, so 0.5 reads -6.0 here although a control at 0.5 reads 0.0.
    const std::pair<float, const char*> cases[] {
        { 0.0f, "-inf" }, { 3.6e-13f, "-inf" }, { 5.9e-8f, "-inf" }, { 6.0e-8f, "-144.4" }, { 0.5f, "-6.0" },
    };

    for (const auto& [amplitude, text] : cases)
        EXPECT_EQ (meterLevelToText (amplitude), text) << amplitude;
}

TEST_F (LevelsStrip, ReadsSilenceAsSilenceBehindTheResidueOfTheValveStages)
{
    setChain ({ ModuleId::color });
    play (0.0f, 0.0f, 400);
    // Makes sure that there is a residue at all. Without one, the texts below would say nothing
    // about the limit.
    ASSERT_GT (processor.meters.outputLeft.getPeak(), 0.0f);

    EXPECT_EQ (getPeakTexts(), "-inf -inf -inf -inf");
    EXPECT_EQ (readoutAt (158, 46).getButtonText(), "-inf");
}

TEST_F (LevelsStrip, ShowsEachChannelThatTheRoutingUses)
{
    processor.setProgramMetadata (ProgramKeys::routing, ProgramValues::routingStereo);
    play (0.5f, 0.25f, 400);
    // An amplitude of 0.5 is -6.0 dB and 0.25 is -12.0 dB, and the empty chain passes both on
    // unchanged.
    EXPECT_EQ (getPeakTexts(), "-6.0 -12.0 -6.0 -12.0");
    EXPECT_EQ (readoutAt (50, 42).getButtonText(), "-9.0");

    processor.setProgramMetadata (ProgramKeys::routing, ProgramValues::routingMonoToStereo);
    // Nothing was played in between, so the routing alone makes the right input show the left
    // one's peak.
    EXPECT_EQ (getPeakTexts(), "-6.0 -6.0 -6.0 -12.0");

    processor.setProgramMetadata (ProgramKeys::routing, ProgramValues::routingStereo);
    // A click on one input readout clears both inputs, while the output peaks are held through the
    // silent block.
    click (readoutAt (75, 27));
    play (0.0f, 0.0f, 1);
    EXPECT_EQ (getPeakTexts(), "-inf -inf -6.0 -12.0");
}

TEST_F (LevelsStrip, AnOverLightsItsOwnLampUntilThePairIsClicked)
{
    processor.setProgramMetadata (ProgramKeys::routing, ProgramValues::routingStereo);
    // With the output turned down, the right channel's 1.5 goes over at the input alone. The
    // silence before it lets the lower level take effect.
    parameter (ParameterIndex::outputLevel).setValueNotifyingHost (0.1f);
    play (0.0f, 0.0f, 40);
    play (0.1f, 1.5f, 4);
    tick();

    const auto lamps = findChildren<ImageClippingIndicator> (strip());

    for (auto* lamp : lamps)
        EXPECT_EQ (lamp->isLatched(), lamp == lamps[1]);

    // The left lamp is not lit, yet a click on it has to clear its lit neighbour.
    click (*lamps[0]);
    EXPECT_FALSE (lamps[1]->isLatched());
}

TEST_F (LevelsStrip, FoldsOutTheGlobalControlsForTheSession)
{
    EXPECT_TRUE (findChildren<FilmStripKnob> (strip()).empty());
    EXPECT_EQ (getChild<VectorVerticalMeter> (strip()).getHeight(), 340);

    clickButton (strip(), "Global Controls");
    // The editor is opened again to show that the unfolded state outlives it. The meters are then
    // 92 pixels shorter, 248 instead of 340.
    open();
    EXPECT_EQ (getChild<VectorVerticalMeter> (strip()).getHeight(), 248);

    const auto expectToMove = [this] (juce::Point<int> place, int index)
    {
        const float before = parameter (index).getValue();
        // Dragging down by 30 pixels has to lower the value, so each parameter needs room below
        // its current value. That is why the stereo link is raised to 1 before its turn.
        drag (strip(), { 0, 30 }, place);
        EXPECT_LT (parameter (index).getValue(), before) << parameter (index).getName (100);
    };

    expectToMove ({ 28, 250 }, ParameterIndex::inputLevel);
    expectToMove ({ 208, 250 }, ParameterIndex::outputLevel);
    expectToMove ({ 192, 406 }, ParameterIndex::mixLevel);
    expectToMove ({ 113, 406 }, ParameterIndex::stereoBalance);

    parameter (ParameterIndex::stereoLink).setValueNotifyingHost (1.0f);
    expectToMove ({ 37, 433 }, ParameterIndex::stereoLink);

    clickButton (strip(), "L / R");
    tick();
    EXPECT_TRUE (getShownTexts (strip()).contains ("M / S"));
    // The same place now moves the other balance, since the button above has switched the strip to
    // mid/side.
    expectToMove ({ 113, 406 }, ParameterIndex::midSideBalance);

    click (strip(), juce::Point (117, 324));
    EXPECT_EQ (parameter (ParameterIndex::phaseInvert).getValue(), 1.0f);
}

TEST_F (LevelsStrip, TheKnobsValueLabelsScaleWithTheStrip)
{
    processor.setSessionMetadata (SessionKeys::showGlobalControls, true);

    // Each balance is widest in the middle, and the mix at its end.
    parameter (ParameterIndex::stereoBalance).setValueNotifyingHost (0.5f);
    parameter (ParameterIndex::midSideBalance).setValueNotifyingHost (0.5f);
    parameter (ParameterIndex::mixLevel).setValueNotifyingHost (1.0f);

    for (const bool midSide : { false, true })
    {
        parameter (ParameterIndex::midSideProcessing).setValueNotifyingHost (midSide ? 1.0f : 0.0f);

        for (const double scale : { 0.5, 0.75, 1.0 })
        {
            processor.setSessionMetadata (SessionKeys::guiScalingFactor, scale);
            // Opened again for every scale, so that the strip is laid out with the new factor.
            open();
            const auto trace = juce::String (scale) + (midSide ? " mid/side" : " left/right");

            // The labels that show above the knobs while they are dragged, all at once.
            std::vector<KnobListeningValueLabel*> labels;

            for (auto* knob : findChildren<FilmStripKnob> (strip()))
            {
                auto* label = knob->getValueLabel();
                ASSERT_NE (label, nullptr) << trace;
                label->refresh();
                label->setVisible (true);
                labels.push_back (label);
            }

            // One label belongs to the mix and one to the balance in use. The check also guards
            // the two indices below.
            ASSERT_EQ (labels.size(), 2u) << trace;
            EXPECT_FALSE (labels[0]->getBounds().intersects (labels[1]->getBounds())) << trace;

            for (auto* label : labels)
            {
                EXPECT_TRUE (strip().getLocalBounds().contains (label->getBounds()))
                    << trace << " " << label->getText();
                // The font grows with the strip: heights of 6, 9 and 12 for the three scales.
                EXPECT_NEAR (label->getFont().getHeight(), 12.0 * scale, 0.5) << trace;

                // The text may be squeezed down to the label's minimum horizontal scale, and at
                // that width it has to fit inside the border.
                const auto area = label->getBorderSize().subtractedFrom (label->getLocalBounds());
                EXPECT_LE (getTextWidth (label->getFont(), label->getText()) * label->getMinimumHorizontalScale(),
                           (float) area.getWidth())
                    << trace << " " << label->getText();
            }

            // Slashes are dropped from the name and spaces become hyphens, so "0.5 mid/side" ends
            // in "0.5-midside".
            renderToPng (strip(),
                         "levels-strip-labels-" + juce::File::createLegalFileName (trace).replaceCharacter (' ', '-'),
                         2.0f);
        }
    }
}
