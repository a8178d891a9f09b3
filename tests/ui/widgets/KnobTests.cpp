/*
 * Tests film strip knobs, their value labels, the hidden slider and the strip animation. A fixture
 * shows a knob whose label reads in decibels; tests drag, scroll, type or use the menu, then
 * compare the value, the label's text and the frame drawn. Frames carry their number in the blue
 * channel, so the centre pixel identifies them. The animation test passes its own times and
 * depends on no clock.
 */
#include "ui/widgets/knobs/FilmStripKnob.h"
#include "ui/widgets/knobs/HiddenSlider.h"

#include "ui/widgets/Fixtures.h"

using namespace support;

namespace
{
// Maps a knob value to -20 + 40 * value, so 0.5 reads "0.0 dB" and 0.75 reads "10.0 dB".
const Halden::ParameterTextToValueMapper decibels (-20.0f, 20.0f, Halden::CurveType::linear, 1, "dB");

struct Knobs : WindowTest
{
    Knobs()
    {
        knob.setBounds (100, 300, 60, 60);
        knob.setValue (0.5, juce::dontSendNotification);
        label.setBounds (100, 370, 60, 20);
        knob.attachValueLabelWithMapper (&label, decibels);
        window->addChildComponent (label);
        window->show (knob);
    }

    // Edits the label as a user would: the right click opens its editor, and the keys reach it
    // through the window's focus. Return commits the text and escape drops it. A failed assertion
    // leaves only this helper, and the calling test goes on.
    void typeValue (const juce::String& text, int endingKey = juce::KeyPress::returnKey)
    {
        rightClick (knob);
        ASSERT_TRUE (label.isBeingEdited());
        typeText (*window, text);
        pressKey (*window, endingKey);
    }

    // Frames 0 to 110 stand for values 0 to 1, so the frame is value * 110. The strip must outlive
    // the knob that is given its address.
    const CachedResampledImage strip = makeNumberedStrip (111, 8);
    FilmStripKnob knob { &strip };
    KnobListeningValueLabel label;
};

struct RequestRecorder : MidiLearnListener
{
    void midiLearnRequested (const MidiLearnRequest& request) override { requests.push_back (request); }

    std::vector<MidiLearnRequest> requests;
};
} // namespace

TEST_F (Knobs, ShowTheFrameForTheirValue)
{
    FilmStripKnob inverted (&strip, 111, true);
    // Before any bounds are set, the knob has the size of one frame.
    EXPECT_EQ (inverted.getLocalBounds(), juce::Rectangle (8, 8));

    for (const auto& [value, frame] : { std::pair { 0.0, 0 }, { 0.5, 55 }, { 1.0, 110 } })
    {
        knob.setValue (value);
        inverted.setValue (value);
        EXPECT_EQ (getShownFrame (knob), frame);
        EXPECT_EQ (getShownFrame (inverted), 110 - frame);
    }
}

TEST_F (Knobs, ShowTheirLabelWhileDraggedOrScrolled)
{
    pressMouse (knob);
    // The press was at the centre, (30, 30). Moving up 125 of the 500 pixels for the full range
    // takes 0.5 to 0.75.
    moveMouse (knob, juce::Point (30, 30 - 125));
    EXPECT_TRUE (label.isVisible());
    EXPECT_EQ (label.getText(), "10.0 dB");
    releaseMouse();
    EXPECT_FALSE (label.isVisible());

    doubleClick (knob);
    EXPECT_EQ (knob.getValue(), 0.5);

    turnWheel (knob, 0.2f);
    EXPECT_GT (knob.getValue(), 0.5);
    EXPECT_TRUE (label.isVisible());
    // After scrolling there is no release to hide the label, so it goes when the pointer leaves
    // the knob.
    moveMouse (*window, juce::Point (5, 5));
    EXPECT_FALSE (label.isVisible());
}

TEST_F (Knobs, ParseATypedValue)
{
    // The cases run in order on the same knob. A typed number becomes (dB + 20) / 40, so -2.5
    // gives 0.4375. "loud" is no number and keeps the value before it, the unit is ignored, and 99
    // stops at the top of the range.
    const std::pair<const char*, double> cases[] {
        { "10", 0.75 }, { "-2,5", 0.4375 }, { "loud", 0.4375 }, { "5 dB", 0.625 }, { "99", 1.0 }
    };

    for (const auto& [text, value] : cases)
    {
        typeValue (text);
        EXPECT_NEAR (knob.getValue(), value, 1.0e-6) << text;
        EXPECT_FALSE (label.isVisible());
    }

    // A commit would have given 0.5.
    typeValue ("0", juce::KeyPress::escapeKey);
    EXPECT_EQ (knob.getValue(), 1.0);
    EXPECT_FALSE (label.isVisible());

    // A converter of one's own replaces the decibel mapping and returns the knob's value directly:
    // two letters give 2 / 8.
    label.textToValue = [] (const juce::String& text) { return (float) text.length() / 8.0f; };
    typeValue ("ab");
    EXPECT_EQ (knob.getValue(), 0.25);
}

TEST_F (Knobs, DoNotMoveOnARightDragAfterAnOrdinaryOne)
{
    FilmStripKnob unlabelled (&strip);
    unlabelled.setBounds (300, 300, 60, 60);
    window->show (unlabelled);

    drag (unlabelled, { 0, -100 });
    // If the right button dragged too, the value would go on from 0.2 to 0.6.
    drag (unlabelled, { 0, -200 }, {}, rightButton);
    EXPECT_NEAR (unlabelled.getValue(), 0.2, 1.0e-9);
}

TEST_F (Knobs, WithDetentsRestOnWholeSteps)
{
    FilmStripDetentKnob bits (&strip);
    // From 2 to 16 there are 14 steps. Dragging 260 of 500 pixels gives 0.52, or 7.28 steps, which
    // rests on step 7 and so on 0.5.
    bits.setDetentRange (2.0, 16.0);
    bits.setBounds (300, 300, 60, 60);
    window->show (bits);

    drag (bits, { 0, -260 });
    EXPECT_EQ (bits.getValue(), 0.5);
}

TEST_F (Knobs, OfferMidiLearnOnceTheyHaveAListener)
{
    RequestRecorder recorder;
    knob.midiLearnRequest.target = 7;
    knob.setMidiLearnListener (&recorder);
    knob.setMenuItemStatusChecker (&MidiConfigurableControl::getGlobalOnlyMenuItemStatusChecker());

    // With a listener set, the right click opens the menu instead of the label's editor.
    rightClick (knob);
    EXPECT_FALSE (label.isBeingEdited());
    // The status checker allows the global item only, so this choice fails and must leave the menu
    // open for the next one.
    EXPECT_FALSE (chooseMenuItem ("MIDI Learn - Preset"));
    ASSERT_TRUE (chooseMenuItem ("MIDI Learn - Global"));

    ASSERT_EQ (recorder.requests.size(), 1u);
    EXPECT_EQ (recorder.requests[0].scope, MidiLearnRequest::Scope::global);
    EXPECT_EQ (recorder.requests[0].target, 7);
    EXPECT_FALSE (knob.isConfigurationTrigger (rightButton | juce::ModifierKeys::ctrlModifier));
}

TEST_F (Knobs, AHiddenSliderDragsHighlightsAndEditsTheLabelUnderIt)
{
    // Held by pointer, because the test destroys the slider in the middle of an edit.
    auto slider = std::make_unique<HiddenSlider>();
    slider->setBounds (label.getBounds());
    slider->attachValueLabel (&label, decibels);
    slider->setDoubleClickEditsValue (true);
    label.setKeepVisible (true);
    label.setVisible (true);
    label.setFontScaled (makeModuleFont(), 0.9f);
    label.setHoverTextColour (juce::Colours::red);
    window->show (*slider);

    // The knob shares the label and would make it read "20.0 dB"; the drag that follows must take
    // the label over.
    knob.setValue (1.0, juce::sendNotificationSync);
    drag (*slider, { 0, -125 });
    EXPECT_EQ (label.getText(), "0.0 dB");
    // The drag ended 125 pixels above the slider, so there is no hover colour until the pointer
    // returns.
    EXPECT_EQ (countPixels (render (label, 3.0f), juce::Colours::red), 0);

    moveMouse (*slider);
    EXPECT_GT (countPixels (render (label, 3.0f), juce::Colours::red), 0);

    doubleClick (*slider);
    ASSERT_TRUE (label.isBeingEdited());
    // The editor offers the bare number without its unit.
    EXPECT_EQ (label.getCurrentTextEditor()->getText(), "0.0");

    // The label must cope with losing the slider that opened its editor, and still finish the edit
    // and stay visible.
    slider.reset();
    pressKey (*window, juce::KeyPress::returnKey);
    EXPECT_TRUE (label.isVisible());
}

TEST_F (Knobs, AnAnimationStepsBackwardsOneFrameAtEachCallAndLoops)
{
    const auto frames = makeNumberedStrip (24, 8);
    FilmStripAnimation animation (2000.0f, &frames);
    const auto start = animation.getStartTimeMs();

    animation.advance (start + 83);
    EXPECT_EQ (getShownFrame (animation), 23) << "Still within the first frame's 83.3 ms";

    // However long or short the time between two calls: each call is one frame.
    std::vector<int> shown;

    // Each time is past the first 83.3 ms (2000 / 24). A repeated 84 still moves on one frame, and
    // 5000 moves no further than that.
    for (const auto elapsedMs : { 84, 84, 5000, 90, 91 })
    {
        animation.advance (start + elapsedMs);
        shown.push_back (getShownFrame (animation));
    }

    EXPECT_EQ (shown, (std::vector { 22, 21, 20, 19, 18 }));

    // Values 0 to 1 in steps of 1/24, the last of which shows the first frame again; then back to the start.
    for (int step = 6; step <= 23; ++step)
        animation.advance (start + 100);

    EXPECT_EQ (getShownFrame (animation), 0);
    animation.advance (start + 100);
    EXPECT_EQ (getShownFrame (animation), 0);
    animation.advance (start + 100);
    EXPECT_EQ (getShownFrame (animation), 23);
}
