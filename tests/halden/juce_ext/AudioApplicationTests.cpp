/*
 * Drives a small processor with three parameters the way a host and an editor would: through
 * parameter texts, gestures, saved state, audio blocks and attached controls. Doubler's overrides
 * record what AudioApplication passes them, and the tests compare these records with the current
 * program, the host's view of the parameters and the controls. Its constructor loads a program
 * first, so the records hold the defaults before a test changes anything. Attachments pass on
 * changes from other threads through the message loop, which such a test has to pump itself.
 */
#include "halden/juce_ext/application/AudioApplication.h"
#include "halden/juce_ext/attachments/ButtonParameterAttachment.h"
#include "halden/juce_ext/attachments/SliderParameterAttachment.h"
#include "support/AllocationCounter.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

using namespace Halden;
using namespace Halden::juce_ext;

namespace
{
// These values index the prototype's parameters, the host's parameter list and Doubler::heard
// alike, so they must count up from 0 and stay below the size of 3 given there.
enum
{
    gain,
    mode,
    power
};

Program makePrototype()
{
    Program prototype ("Prototype", 3, 3300);
    // Defaults are normalised: 0.25 of a range from 0 to 10 dB is 2.5 dB.
    prototype.defineParameterWithDescriptor (gain, "Gain", 0.25f, { 0.0f, 10.0f, CurveType::linear, "dB", 2 });
    // Three choices lie at 0, 0.5 and 1, so the default of 1 selects C.
    prototype.defineParameterWithDescriptor (mode, "Mode", 1.0f,
                                             { std::vector<std::string> { "A", "B", "C" }, "kind" });
    prototype.defineParameterWithDescriptor (power, "Power", 0.0f, { std::string ("Off"), std::string ("On") });
    prototype.addMetadata ("Model", "Default");
    return prototype;
}

/** Doubles its input, and remembers what its hooks were given. */
struct Doubler final : AudioApplication
{
    // Virtual calls from a base constructor do not reach this class. The program is loaded in the
    // body, where heard and model exist and the overrides are in effect.
    Doubler() : AudioApplication ({}, makePrototype()) { reloadCurrentProgram(); }

    juce::AudioProcessorParameter& parameter (int index) { return *getParameters()[index]; }

    std::string save()
    {
        juce::MemoryBlock block;
        getStateInformation (block);
        return { block.begin(), block.end() };
    }

    // Ignores the length and parses up to a terminating zero, so the data must end with one, as
    // the bytes from save() do. Parsing and filling the copy come before loadProgram, so an
    // exception from either leaves the current program as it was.
    void setStateInformation (const void* data, int) override
    {
        const auto document = Json::parse (static_cast<const char*> (data));
        auto program = prototypeProgram;
        program.fromJson (document);
        loadProgram (program);

        // Session entries are kept apart from the program, so loading the program does not restore
        // them.
        for (const auto& [key, value] : json::getObject (document, sessionMetadataMember).items())
            setSessionMetadataChecked (key, value);
    }

    void processBlockInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        // Keeps the maximum rather than the last length, because a split block may end in a
        // shorter piece.
        longestBlock = std::max (longestBlock, buffer.getNumSamples());
        buffer.applyGain (2.0f);
    }

    Result validateProgramMetadata (const std::string&, const Json& value) override
    {
        // Refuses a single value, which is enough for a test to reach the failure path.
        return value == "Bad" ? Result::failure ("No such model") : Result::success();
    }

    void processBypassedInternal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    void parameterChangedInternal (int index, float value) override { heard[(size_t) index] = value; }
    void programMetadataChanged (const std::string&, const Json& value) override { model = value; }
    bool hasEditor() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }

    std::array<float, 3> heard {};
    Json model;
    int longestBlock = 0;
};

juce::AudioProcessor::BusesLayout makeLayout (int inputs, int outputs)
{
    return { { juce::AudioChannelSet::canonicalChannelSet (inputs) },
             { juce::AudioChannelSet::canonicalChannelSet (outputs) } };
}
} // namespace

TEST (AudioApplication, ShowsParametersToTheHostWithTheirTexts)
{
    Doubler app;

    // 0.35 of 10 dB is 3.5 dB, shown with the descriptor's two decimals. A maximum length of 0
    // means no limit.
    EXPECT_EQ (app.parameter (gain).getText (0.35f, 0), "3.50 dB");
    // The full text has 7 characters; within 6 it loses a decimal and the blank, and within 2 only
    // the unit is left.
    EXPECT_EQ (app.parameter (gain).getText (0.35f, 6), "3.5dB");
    EXPECT_EQ (app.parameter (gain).getText (0.35f, 2), "dB");
    EXPECT_FLOAT_EQ (app.parameter (gain).getValueForText ("4.25 dB"), 0.425f);
    EXPECT_EQ (app.parameter (mode).getAllValueStrings(), juce::StringArray ("A", "B", "C"));
    EXPECT_EQ (app.parameter (mode).getDefaultValue(), 1.0f);
    EXPECT_EQ (app.parameter (mode).getLabel(), "kind");
}

TEST (AudioApplication, UndoesAGestureAndAnEntryAsOneStepEach)
{
    Doubler app;
    // Both changes fall inside one gesture and must make one undo step, from 0.75 straight back to
    // 0.25 without a stop at 0.5.
    app.parameter (gain).beginChangeGesture();
    app.parameter (gain).setValueNotifyingHost (0.5f);
    app.parameter (gain).setValueNotifyingHost (0.75f);
    app.parameter (gain).endChangeGesture();
    EXPECT_TRUE (app.setProgramMetadataWithUndo ("Model", "Tape"));
    // A refused entry must not leave a step of its own, or the first undo below would not bring
    // back "Default".
    EXPECT_EQ (app.setProgramMetadataWithUndo ("Model", "Bad").message, "No such model");

    app.undoRedoHandler.undo();
    EXPECT_EQ (app.model, "Default");
    app.undoRedoHandler.undo();
    EXPECT_EQ (app.heard[gain], 0.25f);
    EXPECT_EQ (app.parameter (gain).getValue(), 0.25f);
    EXPECT_FALSE (app.undoRedoHandler.canUndo());

    // The first redo replays the gesture alone and lands on its final value.
    app.undoRedoHandler.redo();
    EXPECT_EQ (app.currentProgram.getParameterValue (gain), 0.75f);
    // Loading a program starts a new history, so the steps made before it can no longer be undone.
    app.reloadCurrentProgram();
    EXPECT_FALSE (app.undoRedoHandler.canUndo());
}

TEST (AudioApplication, RestoresItsStateToTheSameBytes)
{
    Doubler first, second;
    EXPECT_EQ (first.save().find ("Session Metadata"), std::string::npos);

    // The byte 0xff never occurs in valid UTF-8, so writing the name as JSON must cope with it and
    // still give the same bytes after a round trip.
    first.currentProgram.setName ("Not UTF-8 \xff");
    first.currentProgram.setParameterValue (mode, 0.5f); // a value in range, which a state keeps
    // 0.1f has no exact binary form, so the text must carry enough digits to read back as the same
    // float.
    first.parameter (gain).setValueNotifyingHost (0.1f);
    first.setProgramMetadata ("Model", "Tape");
    first.setSessionMetadata ("Scale", 0.75);

    const auto state = first.save();
    second.setStateInformation (state.data(), (int) state.size());

    // The only zero byte is the last one; an earlier one would end the parse in
    // setStateInformation too soon.
    EXPECT_EQ (state.find ('\0'), state.size() - 1);
    EXPECT_EQ (second.save(), state);
    EXPECT_EQ (second.heard[mode], 0.5f);
    EXPECT_EQ (second.model, "Tape");
}

TEST (AudioApplication, ASessionValueOfTheWrongKindReadsAsTheDefault)
{
    Doubler app;
    app.setSessionMetadata ("Scale", 0.75);
    app.setSessionMetadataChecked ("Scale", 1);
    EXPECT_EQ (app.getSessionMetadata ("Scale"), 1);
    // The integer 1 passed as a number, but a string is another kind. Reading then gives 0.75, the
    // value set without a check, and not the last accepted value of 1.
    app.setSessionMetadataChecked ("Scale", "large");
    EXPECT_EQ (app.getSessionMetadata ("Scale"), 0.75);
    EXPECT_TRUE (app.getSessionMetadata ("Absent").is_null());
}

TEST (AudioApplication, PassesAudioUntilPreparedAndThenSplitsLongBlocks)
{
    Doubler app;
    EXPECT_FALSE (app.checkBusesLayoutSupported (makeLayout (2, 1)));
    ASSERT_TRUE (app.setBusesLayout (makeLayout (1, 2)));

    juce::MidiBuffer midi;
    // 193 is 3 * 64 + 1, so splitting leaves a last piece of a single sample.
    juce::AudioBuffer<float> buffer (2, 193), empty (2, 0);

    // The second channel has no input in the mono to stereo layout. Its ones stand for leftovers
    // that must come out as silence.
    for (int channel = 0; channel < 2; ++channel)
        std::fill_n (buffer.getWritePointer (channel), buffer.getNumSamples(), 1.0f);

    app.processBlock (buffer, midi);
    app.prepareToPlay (48000, 64);
    app.processBlock (empty, midi);
    // Neither the block before prepareToPlay nor the empty one has raised the length seen by the
    // hook.
    EXPECT_EQ (app.longestBlock, 0);

    EXPECT_EQ (support::countHeapOperations ([&] { app.processBlock (buffer, midi); }), 0);
    EXPECT_EQ (app.longestBlock, 64);
    // Exactly 2 shows that the samples were doubled once: had the unprepared call doubled them
    // too, they would be 4 now.
    EXPECT_EQ (buffer.findMinMax (0, 0, 193), juce::Range<float> (2.0f, 2.0f));
    EXPECT_EQ (buffer.getMagnitude (1, 0, 193), 0.0f);
}

TEST (ParameterAttachment, AutomationMovesTheSliderLaterSilentlyAndWithoutAllocating)
{
    Doubler app;
    juce::Slider slider;
    const SliderParameterAttachment attachment (app.parameter (gain), slider);
    // Automation must move the slider without a notification, which would pass for a change made
    // by the user.
    slider.onValueChange = [] { ADD_FAILURE() << "The slider notified"; };

    const auto automate = [&]
    {
        for (const auto value : { 0.1f, 0.9f, 0.5f })
            app.parameter (gain).setValueNotifyingHost (value);
    };

    // The values arrive on a thread that is not the message thread. Joining it first makes the
    // next check certain to come after all three.
    std::thread ([&] { EXPECT_EQ (support::countHeapOperations (automate), 0); }).join();

    // No message has been handled yet, so the slider still shows the default; pumping then brings
    // it to the last value, 0.5.
    EXPECT_EQ (slider.getValue(), 0.25);
    EXPECT_TRUE (support::pumpUntil ([&] { return slider.getValue() == 0.5; }));
    // Lets messages that are still waiting run while the slider and its failing callback exist.
    support::pumpPendingMessages();
}

TEST (ParameterAttachment, ControlsSetTheirParameterAndMayBeDeletedFirst)
{
    Doubler app;
    auto slider = std::make_unique<juce::Slider>();
    auto button = std::make_unique<juce::ToggleButton>();
    const SliderParameterAttachment sliderAttachment (app.parameter (mode), *slider);
    const ButtonParameterAttachment buttonAttachment (app.parameter (power), *button);

    // 0.4 lies nearest to 0.5, the second of the three choices, and the parameter receives that
    // value.
    slider->setValue (0.4, juce::sendNotificationSync);
    EXPECT_EQ (app.heard[mode], 0.5f);

    button->setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (app.heard[power], 1.0f);
    app.undoRedoHandler.undo();
    // Read without pumping: a change made on the message thread must reach the button at once.
    EXPECT_FALSE (button->getToggleState());

    // The attachments are declared after the controls and would otherwise be destroyed first.
    // Deleting the controls here leaves the attachments listening alone while the default program
    // changes their parameters.
    slider.reset();
    button.reset();
    app.loadDefaultProgram();
}
