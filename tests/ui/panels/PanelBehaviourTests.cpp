/*
 * Drives the module panels through simulated clicks, drags and typed values, and checks both what
 * these change in the processor and what the panels then show. A test opens one module's panel,
 * acts on it or sets parameters from outside, settles the panel so that it catches up, and then
 * reads labels, buttons, colours, meters or rendered pixels. Positions are given for the design
 * size of 229 by 415. Tests that expect a level on a meter first make one module the whole chain
 * and play audio through it. The panel, processor and host are shared by the steps of a test, so
 * what one step sets still stands in the next.
 */
#include "PanelTest.h"

#include "korvex/product/keys/ProgramKeys.h"
#include "korvex/product/keys/SessionKeys.h"
#include "ui/look/Fonts.h"
#include "ui/panels/controls/PanelColours.h"
#include "ui/panels/models/CompressorPanels.h"

#include <map>

using namespace ParameterIndex;
using namespace SessionKeys;

namespace
{
// Adds readings of the title and the meters to the base fixture. Both settle the panel first, so a
// test can call them straight after changing a parameter.
class Panels : public PanelTest
{
protected:
    bool isTitleLit()
    {
        // Without this the colour could still be the one from before the last click or parameter
        // change.
        settle();
        return support::findChild<ModuleHeaderLabel> (*panel)->findColour (juce::Label::textColourId)
               == PanelColours::litTitle;
    }

    /** In the order in which the panel adds its meters, each left one before its right one. */
    std::vector<float> readMeters()
    {
        settle();
        std::vector<float> levels;

        for (const auto* meter : support::findChildren<VectorVerticalMeter> (*panel))
            levels.push_back (meter->getDisplayedLevel());

        return levels;
    }

    // Returns nothing because ASSERT_EQ needs a void function. A wrong number of meters ends only
    // this helper, before the loop could index past the shorter list, and the calling test runs
    // on. The tolerance of 0.045 is under half of 0.1, so no reading can pass for two levels that
    // lie a tenth apart.
    void expectMeters (const std::vector<float>& expected)
    {
        const auto levels = readMeters();
        ASSERT_EQ (levels.size(), expected.size());

        for (size_t meter = 0; meter < levels.size(); ++meter)
            EXPECT_NEAR (levels[meter], expected[meter], 0.045f) << "meter " << meter;
    }

    /** Makes one module the whole chain, and opens its panel. */
    void isolate (ModuleId id)
    {
        // With no other module in the chain, the levels on the panel come from the played signal
        // and this module alone.
        host.setChain ({ id });
        open (id);
    }

    // Turns the decibels in which the tests state their signals into the linear gain that play()
    // takes: -6 dB becomes about 0.5.
    static float gain (float decibels) { return juce::Decibels::decibelsToGain (decibels); }
};
} // namespace

// The lock and remove areas lie one above the other at the same x, so each click also checks that
// the other action did not happen.
TEST_F (Panels, LockAndRemoveKeepToTheirOwnHalvesAtEverySize)
{
    for (const double scale : { 1.0, 0.5 })
    {
        open (ModuleId::eq2);
        panel->setSize ((int) (229 * scale), (int) (415 * scale));
        // Takes y in design coordinates. At half size the clicks land at (107, 18) and (107, 9),
        // close enough together that a hit area which failed to scale would catch the wrong one.
        const auto clickScaled = [&] (int y) { clickAt ((int) (214 * scale), (int) (y * scale)); };

        clickScaled (37);
        EXPECT_TRUE (getFlag (lockControlsPostEq));
        EXPECT_EQ (processor.getModulePosition (ModuleId::eq2), 4);

        // Unlocks from outside the panel, so the button has to follow the session. It also clears
        // the flag, so that the next click would be caught if it locked the module instead of
        // removing it.
        processor.setSessionMetadataChecked (lockControlsPostEq, false);
        settle();
        EXPECT_FALSE (support::findByText<juce::Button> (*panel, "Lock module")->getToggleState());

        clickScaled (18);
        EXPECT_FALSE (getFlag (lockControlsPostEq));
        EXPECT_EQ (processor.getModulePosition (ModuleId::eq2), 0);

        // One undo brings the module back to position 4 and leaves nothing more to undo, so the
        // removal was a single step and the lock click added none. It also restores the chain for
        // the second size.
        processor.undoRedoHandler.undo();
        EXPECT_EQ (processor.getModulePosition (ModuleId::eq2), 4);
        EXPECT_FALSE (processor.undoRedoHandler.canUndo());
    }
}

TEST_F (Panels, TitlesAndSwitchesChooseTheWaveformView)
{
    // Each pass begins by expecting the spectrum to be showing, and the limiter's pass ends with
    // it hidden, so the limiter goes last.
    const std::pair<ModuleId, const char*> modules[] { { ModuleId::gate, waveformViewIsGate },
                                                       { ModuleId::clipper, waveformViewIsClipper },
                                                       { ModuleId::limiter, waveformViewIsLimiter } };

    for (const auto& [id, key] : modules)
    {
        SCOPED_TRACE (key);
        // Starts with the module off: a click on its title must then leave the spectrum alone,
        // while the click on its switch at x = 20 both turns it on and chooses its view.
        set (ModuleDescriptions::get (id).statusParameterIndex, 0.0f);
        open (id);

        clickAt (114, 25);
        EXPECT_TRUE (getFlag (showSpectrum)) << "the module is off";
        EXPECT_FALSE (isTitleLit());

        clickAt (20, 25);
        EXPECT_FALSE (getFlag (showSpectrum));
        EXPECT_TRUE (isTitleLit());

        // Exactly one of the three view flags may be set, so choosing a module must also clear the
        // flag of the one before.
        for (const auto& other : modules)
            EXPECT_EQ (getFlag (other.second), other.first == id);

        // Brings the spectrum back first, so that the title would light up if the drag that starts
        // on it counted as a click.
        processor.setSessionMetadataChecked (showSpectrum, true);
        support::drag (*panel, { 30, 0 }, juce::Point (114, 25));
        EXPECT_FALSE (isTitleLit()) << "a drag is no click";

        clickAt (114, 25);
        EXPECT_TRUE (isTitleLit());

        // This click turns the module off again. The gate and the clipper hand the display back to
        // the spectrum, while the limiter keeps it hidden.
        clickAt (20, 25);
        EXPECT_EQ (getFlag (showSpectrum), id != ModuleId::limiter);
    }
}

// The selected equaliser is stored as an index: 0 for eq1, 1 for eq2 and 2 for eq3.
TEST_F (Panels, AnEqTakesOverTheAnalyserOnlyWhileItIsOn)
{
    const auto getSelectedEq = [this] { return processor.getSessionMetadata (analyzerEqControlIsMaster).get<int>(); };

    open (ModuleId::eq3);
    // While eq3 is off, neither a click on its title nor a drag on one of its knobs takes the
    // analyser: the index stays at 1 instead of becoming 2.
    clickAt (114, 25);
    support::drag (*panel, { 0, -20 }, juce::Point (113, 185));
    EXPECT_EQ (getSelectedEq(), 1);

    set (eq3Status, 1.0f);
    // With the spectrum hidden, the drag still selects eq3, but its title stays dark. Being
    // selected is not enough to light it; the click on eq1's title below does light that one.
    processor.setSessionMetadataChecked (showSpectrum, false);
    support::drag (*panel, { 0, -20 }, juce::Point (113, 185));
    EXPECT_EQ (getSelectedEq(), 2);
    EXPECT_FALSE (isTitleLit());

    open (ModuleId::eq1);
    clickAt (114, 25);
    EXPECT_EQ (getSelectedEq(), 0);
    EXPECT_TRUE (isTitleLit());
}

TEST_F (Panels, TheLimitersLinkKeepsThresholdAndCeilingApart)
{
    // Both parameters run from -30 dB at 0 to 0 dB at 1, so the starting values of 0.6 and 0.9 are
    // -12 dB and -3 dB.
    const auto decibels = [this] (int parameter) { return 30.0f * get (parameter) - 30.0f; };

    set (limiterThreshold, 0.6f);
    set (limiterCeiling, 0.9f);
    open (ModuleId::limiter);
    // Switching the link on stores threshold minus ceiling in normalised units, 0.6 - 0.9 = -0.3,
    // which is 9 dB. Later edits keep this distance.
    clickAt (75, 320);
    EXPECT_NEAR (processor.getProgramMetadata (ProgramKeys::linkThresholdCeiling).get<double>(), -0.3, 1e-5);

    // A threshold of -20 dB pulls the ceiling along to 9 dB above it, -11 dB.
    typeIntoKnobAt (35, 356, "-20");
    EXPECT_NEAR (decibels (limiterCeiling), -11.0f, 0.01f);
    settle();
    EXPECT_TRUE (shows ("-11.0 dB"));

    // A ceiling of -25 dB would put the threshold at -34 dB, below its range, so it stops at -30
    // dB.
    typeIntoKnobAt (114, 356, "-25");
    EXPECT_EQ (decibels (limiterThreshold), -30.0f);

    // The same click switches the link off. Raising the ceiling to 0 dB then leaves the threshold
    // at the bottom, where a working link would have lifted it to -9 dB.
    clickAt (75, 320);
    typeIntoKnobAt (114, 356, "0");
    EXPECT_EQ (decibels (limiterThreshold), -30.0f);
}

TEST_F (Panels, KnobsTakeAndShowTheValuesThatTheHostsTextsSay)
{
    const struct
    {
        ModuleId module;
        // The knob's centre in the panel at its design size, and the index of the parameter that
        // it controls.
        int x, y, parameter;
        // What is typed into the knob's label, what the host then says of the parameter, and what
        // the label shows at position 0. The two texts can differ in more than the unit: 5.5 bits
        // become "6", and the gate's lowest cutoff reads "Off".
        const char *typed, *hostText, *lowest;
    } knobs[] {
        { ModuleId::limiter, 193, 356, limiterRelease, "100", "100.00 ms", "50.00 ms" },
        { ModuleId::reverb, 45, 356, reverbModulationRate, "1", "1.00 Hz", "0.01 Hz" },
        { ModuleId::compressor, 184, 271, compressorSideChainFilter, "100", "100.00 Hz", "10.00 Hz" },
        { ModuleId::delay, 184, 271, delayHighPass, "100", "100 Hz", "10 Hz" },
        { ModuleId::delay, 184, 356, delayLowPass, "8000", "8000 Hz", "500 Hz" },
        { ModuleId::delay, 45, 356, delayModulationRate, "2.5", "2.50 Hz", "0.10 Hz" },
        { ModuleId::shaper, 45, 185, transientDesignerAttack, "50", "50 %", "-100 %" },
        { ModuleId::shaper, 184, 185, transientDesignerSustain, "-25", "-25 %", "-100 %" },
        { ModuleId::compressor, 184, 185, compressorRelease, "500", "500.00 ms", "241.30 ms" }, // with the attack
        { ModuleId::gate, 45, 185, gateRange, "12", "12.0 dB", "0.0 dB" },
        { ModuleId::gate, 45, 271, gateInSidechainHighPassCutoff, "100", "100 Hz", "Off" },
        { ModuleId::delay, 45, 356, delayModulationRate, "7.5 hz", "7.50 Hz", "0.10 Hz" },
        { ModuleId::delay, 184, 271, delayHighPass, "50 HZ", "50 Hz", "10 Hz" },
        { ModuleId::reverb, 184, 185, reverbDecay, "-6", "-6.00 dB/s", "-12.51 dB/s" },
        { ModuleId::color, 184, 185, preampTreble, "-5.2 dB", "-5.2 dB at 16 kHz", "-14.9 dB at 16 kHz" },
        { ModuleId::color, 45, 185, preampBass, "6", "6.0 dB at 20 Hz", "-13.6 dB at 20 Hz" },
        { ModuleId::lofi, 45, 356, lofiBits, "5.5", "6", "2" },
    };

    for (const auto& [module, x, y, parameter, typed, hostText, lowest] : knobs)
    {
        open (module);
        // Some entries carry a unit, in capitals or small letters, and must give the same result
        // as a bare number.
        typeIntoKnobAt (x, y, typed);
        const auto& host = *processor.getParameters()[parameter];
        EXPECT_EQ (host.getCurrentValueAsText(), hostText);

        set (parameter, 0.0f);
        auto& label = *getKnobAt (x, y).getValueLabel();
        // Refreshed by hand, so that the comparison does not depend on when the panel next
        // refreshes itself.
        label.refresh();
        EXPECT_EQ (label.getText(), lowest);

        for (const float position : { 0.3f, 0.6f, 1.0f })
        {
            // The host is asked for its text at the same position, so the label is checked along
            // the travel and not only at the typed value and the bottom.
            set (parameter, position);
            label.refresh();
            EXPECT_EQ (label.getText(), host.getText (position, 0)) << hostText << " at " << position;
        }

        // Several rows use the same module, and some texts depend on a second knob, so no row may
        // leave its value behind for the next.
        set (parameter, host.getDefaultValue());
    }

    // The treble's text follows the bass, as its sound does.
    open (ModuleId::color);
    set (preampBass, 0.5f);
    set (preampTreble, 1.0f);
    auto& treble = *getKnobAt (184, 185).getValueLabel();
    treble.refresh();
    const auto withBassInTheMiddle = treble.getText();
    // Only the bass moves here. The treble stays at 1, yet its text has to change and still agree
    // with the host's.
    set (preampBass, 0.0f);
    treble.refresh();
    EXPECT_NE (treble.getText(), withBassInTheMiddle);
    EXPECT_EQ (treble.getText(), processor.getParameters()[preampTreble]->getCurrentValueAsText());
}

TEST_F (Panels, TheLabelsShowTheHostsTextsAtEveryScale)
{
    const struct
    {
        ModuleId module;
        // The compressor model to choose before the panel opens, or null for modules that have
        // none to choose here.
        const char* model;
        std::vector<std::pair<juce::Point<int>, int>> knobs;
    } panels[] {
        { ModuleId::compressor, "SSL", { { { 45, 271 }, compressorRatio } } },
        { ModuleId::compressor, "1176", { { { 184, 185 }, compressorRelease } } },
        { ModuleId::gate, nullptr, { { { 45, 185 }, gateRange }, { { 45, 271 }, gateInSidechainHighPassCutoff } } },
        { ModuleId::shaper,
          nullptr,
          { { { 45, 185 }, transientDesignerAttack }, { { 184, 185 }, transientDesignerSustain } } },
        { ModuleId::lofi, nullptr, { { { 45, 356 }, lofiBits } } },
        { ModuleId::delay,
          nullptr,
          { { { 184, 271 }, delayHighPass }, { { 184, 356 }, delayLowPass }, { { 45, 356 }, delayModulationRate } } },
        { ModuleId::reverb, nullptr, { { { 184, 185 }, reverbDecay } } },
        { ModuleId::limiter, nullptr, { { { 193, 356 }, limiterRelease } } },
        { ModuleId::color, nullptr, { { { 45, 185 }, preampBass }, { { 184, 185 }, preampTreble } } },
    };

    // The longest texts.
    set (compressorRatio, 0.75f);
    // The release's text depends on the attack as well, so both are set to get its long form.
    set (compressorAttack, 1.0f);
    set (compressorRelease, 0.25f);
    set (gateRange, 1.0f);
    set (gateInSidechainHighPassCutoff, 0.15f);
    set (transientDesignerAttack, 0.0f);
    set (transientDesignerSustain, 0.0f);
    set (lofiBits, 0.5f);
    set (delayHighPass, 1.0f);
    set (delayLowPass, 1.0f);
    set (delayModulationRate, 1.0f);
    set (reverbDecay, 0.0f);
    set (limiterRelease, 0.9f);
    set (preampBass, 0.0f);
    set (preampTreble, 0.0f);

    for (const auto& [module, model, knobs] : panels)
    {
        // Set before the panel opens, so that the knobs looked up by position belong to this
        // model.
        if (model != nullptr)
            processor.setProgramMetadata (ProgramKeys::compressorModel, model);

        open (module);
        std::vector<KnobListeningValueLabel*> labels;

        for (const auto& [centre, parameter] : knobs)
        {
            auto& label = *getKnobAt (centre.x, centre.y).getValueLabel();
            label.refresh();
            EXPECT_EQ (label.getText(), processor.getParameters()[parameter]->getCurrentValueAsText()) << parameter;
            // Made visible by hand so that the texts also appear in the images rendered below.
            label.setVisible (true);
            labels.push_back (&label);
        }

        for (const float scale : { 1.0f, 0.75f, 0.5f })
        {
            // The cast cuts off the fraction: three quarters of the design size gives 171 by 311.
            panel->setSize ((int) (229 * scale), (int) (415 * scale));

            for (const auto* label : labels)
                EXPECT_TRUE (panel->getLocalBounds().contains (label->getBounds())) << label->getText();

            support::renderToPng (*panel,
                                  "panel-texts-"
                                      + (model ? juce::String (model) : panel->getName() + juce::String ((int) module))
                                      + "-" + juce::String (scale),
                                  2.0f);
        }
    }
}

TEST_F (Panels, ValueLabelsFitTheirLongestTextsAndKeepApartAtEveryScale)
{
    // One look of a panel to be measured. The key and the model are set together or both left
    // null; null keeps the model that the default program chooses.
    struct Face
    {
        ModuleId module;
        const char* modelKey = nullptr;
        const char* model = nullptr;
        bool releasesAutomatically = false;
    };

    // Each module is listed once as the default program shows it. Ten more faces follow: three
    // models for each of the two compressors, two for the colour module, and automatic release for
    // each compressor.
    std::vector<Face> faces;

    for (const auto& module : ModuleDescriptions::getAll())
        faces.push_back ({ module.id });

    for (const auto& [module, key] : { std::pair (ModuleId::compressor, ProgramKeys::compressorModel),
                                       { ModuleId::compressor2, ProgramKeys::compressor2Model } })
        for (const auto* model : { "SSL", "Tracer", "Ref|Bank|Name" })
            faces.push_back ({ module, key, model });

    for (const auto* model : { "Tracer", "Ref|Bank|Name" })
        faces.push_back ({ ModuleId::color, ProgramKeys::saturationModel, model });

    // The fet model's release names two stages while it releases automatically.
    for (const auto module : { ModuleId::compressor, ModuleId::compressor2 })
        faces.push_back ({ module, nullptr, nullptr, true });

    // The widest text that the label shows anywhere on its knob's travel.
    const auto setLongestText = [] (KnobListeningValueLabel& label)
    {
        auto& knob = *label.getKnob();
        // Kept so that the sweep leaves the knob, and whatever is attached to it, where it was.
        const double before = knob.getValue();
        juce::String longest;

        // Tries 401 evenly spaced positions, both ends included. Each change is sent
        // synchronously, so its listeners have run before the label is refreshed and read.
        for (int step = 0; step <= 400; ++step)
        {
            knob.setValue (juce::jmap (step / 400.0, knob.getMinimum(), knob.getMaximum()), juce::sendNotificationSync);
            label.refresh();

            // Compares drawn widths and not character counts, since in a proportional font a
            // shorter text can be the wider one. The first text beats the empty string, and among
            // equal widths the first found stays.
            if (getTextWidth (label.getFont(), label.getText()) > getTextWidth (label.getFont(), longest))
                longest = label.getText();
        }

        // The knob goes back first and the text is set last, so that nothing which the knob's
        // change does to the label can replace the longest text. Setting it without a notification
        // keeps the label's listeners from taking it for an entry. Another refresh() would
        // overwrite it, so none may follow.
        knob.setValue (before, juce::sendNotificationSync);
        label.setText (longest, juce::dontSendNotification);
    };

    for (const auto& [module, modelKey, model, releasesAutomatically] : faces)
    {
        // Clears the model and the parameters that the previous face has set; the values below
        // have to come after it.
        processor.loadDefaultProgram();
        set (compressorAutoRelease, releasesAutomatically ? 1.0f : 0.0f);
        set (compressor2AutoRelease, releasesAutomatically ? 1.0f : 0.0f);

        // Texts that depend on another knob are longest where these stand.
        set (compressorAttack, 1.0f);
        set (compressor2Attack, 1.0f);
        set (preampBass, 0.0f);

        if (model != nullptr)
            processor.setProgramMetadata (modelKey, model);

        open (module);
        settle();

        // The labels of the knobs that this face shows, each with its longest text, all showing at once.
        std::vector<KnobListeningValueLabel*> labels;
        // Font heights as the panel opens. They are later compared with the height at each scale,
        // so they must be read before the first resize: a height of 14 has to be 7 at half size.
        std::map<KnobListeningValueLabel*, float> designFontHeights;

        // Hidden labels are included because a value label need not be visible. Whether it belongs
        // to this face is decided by its knob: isShowing() also asks the knob's parents, so the
        // knobs of a model that is not on view are left out.
        for (auto* label : support::findChildren<KnobListeningValueLabel> (*panel, support::Search::includeHidden))
        {
            if (label->getKnob() == nullptr || ! label->getKnob()->isShowing())
                continue;

            setLongestText (*label);
            // Having them visible together is the hardest case for the check that no two overlap.
            label->setVisible (true);
            labels.push_back (label);
            designFontHeights[label] = label->getFont().getHeight();
        }

        const auto face = ModuleDescriptions::get (module).name + (model ? " " + std::string (model) : "")
                          + (releasesAutomatically ? " auto release" : "");
        // Without any labels the loops below would pass without checking anything.
        ASSERT_FALSE (labels.empty()) << face;

        for (const float scale : { 0.5f, 0.75f, 1.0f, 1.5f, 2.0f })
        {
            // Rounds where other tests cut off: three quarters of the design size gives 172 by 311
            // here.
            panel->setSize (juce::roundToInt (229 * scale), juce::roundToInt (415 * scale));

            for (auto* label : labels)
            {
                const auto trace =
                    face + " \"" + label->getText().toStdString() + "\" at " + juce::String (scale).toStdString();
                EXPECT_TRUE (panel->getLocalBounds().contains (label->getBounds())) << trace;
                // Half a pixel of leeway allows for rounding, but not for a font that keeps its
                // size while the panel changes.
                EXPECT_NEAR (label->getFont().getHeight(), designFontHeights[label] * scale, 0.5f) << trace;

                // The label squeezes a text so far and no further; beyond that it would cut it short.
                const auto area = label->getBorderSize().subtractedFrom (label->getLocalBounds());
                // For example, a text 50 pixels wide with a minimum scale of 0.7 needs an area at
                // least 35 pixels wide inside the label's border.
                EXPECT_LE (getTextWidth (label->getFont(), label->getText()) * label->getMinimumHorizontalScale(),
                           (float) area.getWidth())
                    << trace;

                // The list holds the label itself too, which is skipped because it would always
                // intersect its own bounds.
                for (auto* other : labels)
                    EXPECT_FALSE (other != label && label->getBounds().intersects (other->getBounds()))
                        << trace << " covers \"" << other->getText() << "\"";
            }

            // A model's name can hold characters such as '|' that file names may not; these are
            // dropped, and spaces then become hyphens.
            support::renderToPng (
                *panel,
                juce::File::createLegalFileName (juce::String ("value-labels " + face) + " " + juce::String (scale))
                    .replaceCharacter (' ', '-'),
                scale < 1.0f ? 2.0f : 1.0f);
        }
    }
}

TEST_F (Panels, TheWarbleSwitchIsOnExactlyWhereTheWarblePlays)
{
    open (ModuleId::cassette);
    // Casting to a reference throws if another kind of component stands at this spot, so a moved
    // switch fails the test at once.
    auto& warble = dynamic_cast<juce::Button&> (*panel->getComponentAt (114, 292));

    for (const float position : { 0.0f, 0.5f, 0.75f, 1.0f })
    {
        set (cassetteWarbleStatus, position);
        support::pumpPendingMessages();
        settle();
        // Only the full value counts as on. At 0.5 and 0.75 the switch must stay off, although
        // rounding to the nearer end would turn it on at 0.75.
        EXPECT_EQ (warble.getToggleState(), position == 1) << position;
    }
}

TEST_F (Panels, TheDriveLinkStartsFromWhereTheKnobsAreNow)
{
    set (preampDriveLevelLink, 1.0f);
    open (ModuleId::color);

    // Both values change after the panel has opened, so a link that remembered the positions from
    // opening would go wrong in the drag below.
    set (preampLevel, 0.3f);
    set (preampDrive, 0.6f);
    support::pumpPendingMessages();
    EXPECT_EQ (get (preampLevel), 0.3f) << "automation of the drive leaves the level alone";

    // Dragging the drive up takes the level down by the same amount, so their sum stays at the 0.6
    // + 0.3 it had when the drag began.
    support::drag (*panel, { 0, -30 }, juce::Point (114, 271));
    EXPECT_GT (get (preampDrive), 0.65f);
    EXPECT_NEAR (get (preampDrive) + get (preampLevel), 0.9f, 1e-5f);

    set (preampLevel, 0.5f);
    set (preampDrive, 0.5f);
    // Typing follows the same rule from a new start: the sum is now 1, so a level of 0.25 goes
    // with a drive of 0.75.
    typeIntoKnobAt (114, 271, "18");
    EXPECT_NEAR (get (preampLevel), 0.25f, 1e-5f);
}

TEST_F (Panels, TheSlopeRatioShowsTheRatioThatPlaysAndRunsOnToTheNegativeOnes)
{
    processor.setProgramMetadata (ProgramKeys::compressorModel, "SSL");
    open (ModuleId::compressor);
    auto& label = *getKnobAt (45, 271).getValueLabel();

    // The texts fit a ratio of 1 / (1 - 2 * position), held within 50 either way: 0.25 gives 2 and
    // 0.75 gives -2. In the middle the ratio has no finite value and shows as 50, and at 0.505 the
    // result of -100 shows as -50.
    for (const auto& [position, text] : { std::pair (0.0f, "1.0 : 1"),
                                          { 0.25f, "2.0 : 1" },
                                          { 0.5f, "50.0 : 1" },
                                          { 0.505f, "-50.0 : 1" },
                                          { 0.75f, "-2.0 : 1" } })
    {
        set (compressorRatio, position);
        label.refresh();
        EXPECT_EQ (label.getText(), text);
    }

    // The order matters. "4" moves the knob to 0.375; "0.5" is a ratio that the scale does not
    // hold, so the knob must stay at that 0.375; "-2" then moves it on to the negative half.
    for (const auto& [text, position] : { std::pair ("4", 0.375f), { "0.5", 0.375f }, { "-2", 0.75f } })
    {
        typeIntoKnobAt (45, 271, text);
        EXPECT_NEAR (get (compressorRatio), position, 1e-6f) << text;
    }
}

TEST_F (Panels, TheSlopeModelsTimesSayThatTheyAreNotUsedWhileItReleasesAutomatically)
{
    processor.setProgramMetadata (ProgramKeys::compressorModel, "SSL");
    open (ModuleId::compressor);
    set (compressorAttack, 1.0f);
    set (compressorRelease, 0.25f);

    // The middle of each of the parameter's four quarters. The first is the manual mode, in which
    // the attack and release times apply; in the other three both labels say that they are not
    // used.
    for (const float mode : { 0.125f, 0.375f, 0.625f, 0.875f })
    {
        set (compressorAutoRelease, mode);

        for (const auto& [centre, parameter] :
             { std::pair (juce::Point (45, 185), compressorAttack), { juce::Point (184, 185), compressorRelease } })
        {
            auto& label = *getKnobAt (centre.x, centre.y).getValueLabel();
            label.refresh();
            // Stays visible for the images at the end, which show the last mode of the loop.
            label.setVisible (true);
            EXPECT_EQ (label.getText(),
                       mode < 0.25f ? processor.getParameters()[parameter]->getCurrentValueAsText() : "not used")
                << mode;
        }
    }

    // The release mode's button follows the host on the panel's refreshes.
    settle();

    for (const float scale : { 1.0f, 0.75f, 0.5f })
    {
        panel->setSize ((int) (229 * scale), (int) (415 * scale));
        support::renderToPng (*panel, "panel-slope-model-released-automatically-" + juce::String (scale), 2.0f);
    }
}

TEST_F (Panels, TheSlopeModelsReleaseModeButtonFollowsTheHost)
{
    // Each mode set from outside, by a host's automation and by a typed text, shows on the button as the host says it.
    processor.setProgramMetadata (ProgramKeys::compressorModel, "SSL");
    open (ModuleId::compressor);
    settle();
    auto& parameter = *processor.getParameters()[compressorAutoRelease];
    auto& button = support::findChild<ParameterMenu> (*panel)->getButton();

    // Each position is the middle of its mode's quarter, which is also the exact value that the
    // typed name has to give. The names come in mixed capitals, so reading them must not depend on
    // case.
    for (const auto& [position, typed] :
         { std::pair (0.875f, "fast"), { 0.625f, "Slow" }, { 0.375f, "AUTO" }, { 0.125f, "manual" } })
    {
        set (compressorAutoRelease, position);
        settle();
        EXPECT_EQ (button.getButtonText(), parameter.getCurrentValueAsText()) << position;

        // Moves to the far end first, so that the typed name has to cause a real change: 0.875
        // starts again from 0, and 0.125 from 1.
        set (compressorAutoRelease, position < 0.5f ? 1.0f : 0.0f);
        settle();
        parameter.setValueNotifyingHost (parameter.getValueForText (typed));
        settle();
        EXPECT_FLOAT_EQ (get (compressorAutoRelease), position) << typed;
        EXPECT_EQ (button.getButtonText(), parameter.getCurrentValueAsText()) << typed;
    }

    set (compressorAutoRelease, 0.875f);
    settle();

    for (const float scale : { 0.5f, 1.0f, 2.0f })
    {
        panel->setSize ((int) (229 * scale), (int) (415 * scale));
        support::renderToPng (*panel, "panel-slope-model-release-mode-" + juce::String (scale), 2.0f);
    }
}

TEST_F (Panels, TheDelaysTimeRowShowsMillisecondsOrStepsThroughTheNotes)
{
    set (delayBpmSync, 0.0f);
    set (delayTime, 0.5f);
    set (delayTempo, 1.0f);
    open (ModuleId::delay);
    EXPECT_TRUE (shows ("1000 ms"));

    // While the time is in milliseconds, a click on the row must not step the hidden note value.
    clickAt (135, 122);
    EXPECT_EQ (get (delayTempo), 1.0f);

    set (delayBpmSync, 1.0f);

    // The first click goes from the last note, "2 D", round to the first, "1/32 T". Each pass
    // checks the note and then steps on, so the loop makes four clicks in all.
    for (const auto* note : { "2 D", "1/32 T", "1/32", "1/32 D" })
    {
        settle();
        EXPECT_TRUE (shows (note)) << note;
        clickAt (135, 122);
    }

    // The notes divide the range into 21 equal steps and a click lands in the middle of one. The
    // fourth click goes past "1/32 D" at 2.5 / 21 to the next note.
    EXPECT_FLOAT_EQ (get (delayTempo), 3.5f / 21);
}

TEST_F (Panels, TheLimitersMetersShowItsLevelsAndItsReduction)
{
    isolate (ModuleId::limiter);
    // At 0.5 the threshold and the ceiling both stand at -15 dB, 12 dB below the signal that is
    // played.
    set (limiterThreshold, 0.5f);
    set (limiterCeiling, 0.5f);
    play (gain (-3.0f), gain (-3.0f));

    const auto levels = readMeters();
    EXPECT_GT (levels[0], levels[2]);
    // The meter covers 30 dB: an output of -15 dB reads 15 / 30 = 0.5, and the 12 dB of reduction
    // read 12 / 30 = 0.4.
    EXPECT_NEAR (levels[2], 0.5f, 0.045f);
    EXPECT_NEAR (levels[4], 0.4f, 0.045f);

    // No more audio is played, so the meters must empty because the module is off and not because
    // the signal has changed.
    set (limiterStatus, 0.0f);
    expectMeters ({ 0, 0, 0, 0, 0, 0 });
}

TEST_F (Panels, TheGatesRightMeterRepeatsTheLeftInMono)
{
    isolate (ModuleId::gate);
    set (gateThreshold, 0.0f);
    play (gain (-15.0f), gain (-6.0f));
    // On the same 30 dB scale, -15 dB reads 0.5 and -6 dB reads 24 / 30 = 0.8.
    expectMeters ({ 0.5f, 0.8f });

    // Nothing is played after the change, so the right meter has to switch to the left's level by
    // the routing alone.
    processor.setProgramMetadata (ProgramKeys::routing, "Mono");
    expectMeters ({ 0.5f, 0.5f });
}

TEST_F (Panels, TheClippersMetersShowEachChannel)
{
    isolate (ModuleId::clipper);
    set (clipperCeiling, 0.5f);
    play (gain (-6.0f), gain (-24.0f));
    // The left channel loses 12 dB, which reads 12 / 30 = 0.4, and comes out at -18 dB, which
    // reads 0.4 as well. The right at -24 dB stays under the ceiling: no reduction, and a level of
    // 6 / 30 = 0.2.
    expectMeters ({ 0.4f, 0.0f, 0.4f, 0.2f });
}

TEST_F (Panels, ReductionShowsOnTheModuleThatMakesIt)
{
    // The shaper has no threshold in this list; a low attack setting makes it cut instead.
    const std::pair<ModuleId, int> thresholds[] { { ModuleId::compressor, compressorThreshold },
                                                  { ModuleId::compressor2, compressor2Threshold },
                                                  { ModuleId::deesser, deesserThreshold },
                                                  { ModuleId::shaper, transientDesignerAttack } };

    for (const auto& [id, threshold] : thresholds)
    {
        SCOPED_TRACE (threshold);
        isolate (id);
        set (threshold, 0.1f);
        play (0.5f, 0.5f, 8000.0);

        const auto& modules = processor.engine.getChain().getModules();
        // Read from the running engine, so the expected value follows what the module really did.
        // The sign is turned because a cut is a negative gain, and the shaper's meter covers 20
        // dB: a cut of 5 dB reads 0.25.
        const float shaperCut = -juce::Decibels::gainToDecibels ((float) modules.transientDesigner.getDisplayGain());

        if (id == ModuleId::shaper)
            expectMeters ({ 0.0f, 0.0f, shaperCut / 20, shaperCut / 20 });
        else
            EXPECT_GT (readMeters()[1], 0.1f);

        set (ModuleDescriptions::get (id).statusParameterIndex, 0.0f);
        EXPECT_EQ (readMeters().back(), 0.0f);
    }
}

TEST_F (Panels, MetersAreEmptyBeforeAnyAudioHasPassed)
{
    // Nothing is played in this test, so the comparison below is exact: a meter has to start at 0
    // and not at some leftover or undefined level.
    host.setFullChain();

    for (const auto& module : ModuleDescriptions::getAll())
    {
        open (module.id);

        for (const float level : readMeters())
            EXPECT_EQ (level, 0.0f) << module.name;
    }
}

TEST_F (Panels, ListeningDarkensAllButTheDetectionControls)
{
    open (ModuleId::deesser);
    // Taken before listening starts, as the reference for the second picture.
    const auto plain = support::render (*panel);

    set (deesserListen, 1.0f);
    settle();
    const auto listening = support::render (*panel);

    // The left point belongs to the detection controls and must not change at all. The right one
    // keeps 0.4 of its brightness, as it would under black at 60 per cent opacity.
    EXPECT_EQ (listening.getPixelAt (45, 105), plain.getPixelAt (45, 105));
    EXPECT_NEAR (listening.getPixelAt (184, 105).getBrightness(), 0.4f * plain.getPixelAt (184, 105).getBrightness(),
                 0.01f);
    support::renderToPng (*panel, "panel-deesser-listening");
}

TEST_F (Panels, EveryPanelFillsItsTileAtBothEndsOfTheWindowsRange)
{
    // The division for the number of rows drops a remainder, so the number of modules has to be a
    // multiple of this for the last row to fit on the sheet.
    constexpr int columns = 5;

    for (const auto& [name, scale, form] : { std::tuple ("panels-large", 1.0, PanelForm::live),
                                             { "panels-medium", 0.75, PanelForm::live },
                                             { "panels-small", 0.5, PanelForm::live },
                                             { "panels-snapshots", 1.0, PanelForm::snapshot } })
    {
        const juce::Rectangle tile ((int) (229 * scale), (int) (415 * scale));
        juce::Component sheet;
        // The sheet only refers to these and does not own them, so they have to live until it is
        // rendered at the end of the pass.
        std::array<juce::ImageComponent, numModules> photos;
        sheet.setSize (columns * tile.getWidth(), numModules / columns * tile.getHeight());

        for (const auto& module : ModuleDescriptions::getAll())
        {
            const auto index = (int) module.id;
            // Created directly and not through open(), since the form has to be chosen. Each panel
            // replaces the one before, which is why the sheet collects pictures and not the panels
            // themselves.
            panel = createModuleComponent (module.id, processor, form);
            auto& view = *panel;
            // The module's id gives its place: 7 goes to column 2 of row 1, both counted from 0.
            view.setBounds (tile.withPosition (index % columns * tile.getWidth(), index / columns * tile.getHeight()));

            if (form == PanelForm::live)
                view.setVisible (true);
            else
                EXPECT_FALSE (support::findByText<juce::Button> (
                                  view, processor.getParameters()[module.statusParameterIndex]->getName (72))
                                  ->getToggleState());

            const auto picture = support::render (view);
            // A pixel left fully transparent would mean that the panel does not paint its whole
            // tile, for example along an edge after scaling.
            EXPECT_EQ (support::countPixels (picture, juce::Colours::transparentBlack), 0) << module.name;

            // The tile starts at (0, 0), so it stands for the panel's own area even though the
            // panel has been moved to its place on the sheet.
            for (auto* label : support::findChildren<KnobListeningValueLabel> (view, support::Search::includeHidden))
                EXPECT_TRUE (tile.contains (label->getBounds())) << module.name;

            auto& photo = photos[(size_t) index];
            photo.setImage (picture);
            photo.setBounds (view.getBounds());
            sheet.addAndMakeVisible (photo);
        }

        support::renderToPng (sheet, name);
    }
}

TEST_F (Panels, MenuButtonsShowTheirTextAloneAndDoNotLightUp)
{
    size_t numButtons = 0;

    for (const auto& module : ModuleDescriptions::getAll())
    {
        open (module.id);

        for (auto* menu : support::findChildren<ModuleTextButton> (*panel, support::Search::includeHidden))
        {
            auto& button = menu->getButton();
            const auto text = button.getButtonText();
            // Without its text the button has nothing of its own left to draw, so any pixel that
            // remains would be a background or a highlight.
            button.setButtonText ({});
            ++numButtons;

            for (const auto state : { juce::Button::buttonNormal, juce::Button::buttonOver })
            {
                button.setState (state);
                const auto picture = support::render (button);
                // Compares with the full area, so a single painted pixel fails, with the mouse
                // over the button as well as without.
                EXPECT_EQ (support::countPixels (picture, juce::Colours::transparentBlack),
                           picture.getWidth() * picture.getHeight())
                    << module.name << " " << text;
            }

            button.setState (juce::Button::buttonNormal);
            button.setButtonText (text);
        }
    }

    // Guards against a search that finds no menus, with which the loops above would pass without
    // checking anything.
    EXPECT_GE (numButtons, 8u);
}

TEST_F (Panels, TitlesCaptionsAndMenusTakeTheirTablesWidths)
{
    struct Case
    {
        ModuleId module;
        const char* text;
        int width, height;
    };

    // Found by what they show, or by the entry or parameter that they choose.
    for (const auto& [module, text, width, height] : { Case { ModuleId::deesser, "DEESSER", 132, 36 },
                                                       { ModuleId::deesser, "Split", 52, 24 },
                                                       { ModuleId::deesser, "HP", 52, 24 },
                                                       { ModuleId::deesser, "OUTPUT", 72, 24 },
                                                       { ModuleId::deesser, "MIX", 64, 24 },
                                                       { ModuleId::deesser, "AUDIO", 64, 24 },
                                                       { ModuleId::deesser, "SIDECHAIN", 78, 24 },
                                                       { ModuleId::deesser, "FREQUENCY", 86, 24 },
                                                       { ModuleId::reverb, "PREDELAY", 72, 24 },
                                                       { ModuleId::reverb, "LOPASS", 72, 24 },
                                                       { ModuleId::delay, "FEEDBACK", 72, 24 },
                                                       { ModuleId::delay, "BPM SYNC", 72, 18 },
                                                       { ModuleId::color, ProgramKeys::saturationModel, 52, 24 },
                                                       { ModuleId::compressor, ProgramKeys::compressorModel, 52, 24 } })
    {
        open (module);
        // The widths and heights in the list hold at the design size only.
        panel->setSize (229, 415);
        const auto* child = support::findByText (*panel, text);
        ASSERT_NE (child, nullptr) << text;

        // A menu is a button over a box; what it shows is the button.
        if (auto* menu = dynamic_cast<const ModuleTextButton*> (child->getParentComponent()))
            child = menu;

        EXPECT_EQ (child->getBounds().getWidth(), width) << text;
        EXPECT_EQ (child->getBounds().getHeight(), height) << text;
    }
}

TEST_F (Panels, TitlesStandWhereTheirTablesCentreThem)
{
    struct Title
    {
        // The centre's x and the width. The height of 36 and the centre's y of 25 are the same for
        // each title.
        int x, width;
    };

    constexpr Title onCentre { 114, 132 }, rightOfCentre { 115, 132 }, wideRightOfCentre { 115, 160 };
    const std::map<ModuleId, Title> titles {
        { ModuleId::eq1, wideRightOfCentre },
        { ModuleId::eq2, wideRightOfCentre },
        { ModuleId::eq3, wideRightOfCentre },
        { ModuleId::color, wideRightOfCentre },
        { ModuleId::shaper, onCentre },
        { ModuleId::compressor, wideRightOfCentre },
        { ModuleId::compressor2, wideRightOfCentre },
        { ModuleId::deesser, onCentre },
        { ModuleId::delay, wideRightOfCentre },
        { ModuleId::reverb, wideRightOfCentre },
        { ModuleId::limiter, rightOfCentre },
        { ModuleId::clipper, rightOfCentre },
        { ModuleId::lofi, onCentre },
        { ModuleId::cassette, onCentre },
        { ModuleId::gate, onCentre },
    };

    for (const auto& module : ModuleDescriptions::getAll())
    {
        open (module.id);
        panel->setSize (229, 415);
        // Includes the titles of models that are not on view, so that they are checked without
        // switching to each model.
        const auto headers = support::findChildren<ModuleHeaderLabel> (*panel, support::Search::includeHidden);
        ASSERT_FALSE (headers.empty()) << module.name;

        // Each model of a holder has a title of its own; a traced compressor's stands on the centre column.
        for (const auto* header : headers)
        {
            // A copy, so moving x for a traced model leaves the table as it is. A module that is
            // not in the table makes at() throw, so a new module needs an entry here.
            auto [x, width] = titles.at (module.id);

            if (dynamic_cast<const ModuleCompressorTracedComponent*> (header->getParentComponent()) != nullptr)
                x = 114;

            // For a width of 132 centred on 114 the left edge is 114 - 66 = 48 and the top 25 - 18
            // = 7.
            EXPECT_EQ (header->getBounds().toString(), juce::Rectangle (width, 36).withCentre ({ x, 25 }).toString())
                << module.name;
        }
    }
}

TEST_F (Panels, CompressorCaptionsStandWhereTheirTableCentresThem)
{
    struct Caption
    {
        const char* text;
        // The caption's centre and its width at the design size; the height is 24 for each.
        int x, y, width;
    };

    constexpr Caption captions[] {
        { "INPUT", 45, 391, 64 },    { "THRESHOLD", 45, 140, 86 },  { "RATIO", 45, 306, 64 }, { "ATTACK", 45, 220, 64 },
        { "RELEASE", 184, 220, 68 }, { "SIDECHAIN", 184, 306, 78 }, { "MIX", 184, 391, 64 },  { "KNEE", 114, 391, 64 },
        { "MAKEUP", 184, 140, 66 },  { "AUTO", 184, 66, 50 },
    };

    for (const auto id : { ModuleId::compressor, ModuleId::compressor2 })
    {
        open (id);
        panel->setSize (229, 415);
        // The panel holds its four models at once, so the hidden ones are searched as well.
        const auto models = support::findChildren<CompressorPanel> (*panel, support::Search::includeHidden);
        ASSERT_EQ (models.size(), 4u);

        for (auto* model : models)
        {
            // The FET model has no knee.
            const bool hasKnee = dynamic_cast<ModuleCompressor1176Component*> (model) == nullptr;

            for (const auto& [text, x, y, width] : captions)
            {
                // Searches within one model, because the others carry captions with the same
                // texts.
                const auto* caption =
                    support::findByText<CustomModuleGUILabel> (*model, text, support::Search::includeHidden);
                // Works both ways: a missing caption fails, and so does a "KNEE" on the model that
                // has none.
                ASSERT_EQ (caption != nullptr, hasKnee || juce::String (text) != "KNEE")
                    << model->getName() << " " << text;

                if (caption != nullptr)
                {
                    // "KNEE", 64 wide and centred on (114, 391), has its left edge at 82 and its
                    // top at 379.
                    EXPECT_EQ (caption->getBounds().toString(),
                               juce::Rectangle (width, 24).withCentre ({ x, y }).toString())
                        << model->getName() << " " << text;
                }
            }
        }
    }
}
