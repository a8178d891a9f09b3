/*
 * Checks that a knob and a switch bound to an application's parameters stay in step with the host,
 * the undo history and a value label. The fixture owns the application, an editor view and a
 * window, and listens to the gain parameter itself. Each test moves a control or the parameter,
 * then reads the notification count, the gesture string and the undo handler. A change made on
 * another thread reaches the controls through the message loop, so tests pump messages before they
 * read a control.
 */
#include "halden/juce_ext/application/AudioApplication.h"
#include "ui/widgets/buttons/FilmStripToggleButton.h"
#include "ui/widgets/knobs/FilmStripKnob.h"
#include "ui/widgets/view/AudioApplicationEditor.h"

#include "ui/widgets/Fixtures.h"

using namespace support;

namespace
{
constexpr int gainIndex = 0;
constexpr int powerIndex = 1;

Halden::Program makePrototype()
{
    Halden::Program prototype ("Prototype", 2, 1000);
    // The range is a linear 0 to 1, so the host's normalised value and the knob's value are the
    // same number, and the tests can compare both with 0.25 or 0.9.
    prototype.defineParameterWithDescriptor (gainIndex, "Gain", 0.25f,
                                             { 0.0f, 1.0f, Halden::CurveType::linear, "", 2 });
    // Two named choices make the normalised value 0 for Off and 1 for On.
    prototype.defineParameterWithDescriptor (powerIndex, "Power", 0.0f, { std::string ("Off"), std::string ("On") });
    return prototype;
}

struct Application final : Halden::juce_ext::AudioApplication
{
    Application() : AudioApplication ({}, makePrototype()) { reloadCurrentProgram(); }

    void setStateInformation (const void*, int) override {}
    void processBlockInternal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    void processBypassedInternal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    bool hasEditor() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
};

/** A knob and a switch bound to an application, with the fixture listening as a host does. */
struct BoundControls : ViewTest, juce::AudioProcessorParameter::Listener
{
    // Listening starts last, so whatever is sent while the controls are attached and shown stays
    // out of changes and gestures.
    BoundControls()
    {
        view.addSliderWithAttachment (knob, gainIndex);
        view.addButtonWithAttachment (power, powerIndex);
        view.addChildComponent (label);
        knob.attachValueLabel (&label);
        knob.setBounds (100, 300, 60, 60);
        view.setDesignSize (400, 400);
        window.show (view);
        gain.addListener (this);
    }

    // The parameter holds a bare pointer to this listener, so the fixture must leave before its
    // members go.
    ~BoundControls() override { gain.removeListener (this); }

    void parameterValueChanged (int, float) override { ++changes; }
    // One whole gesture reads as "()"; a drag split into two would read as "()()".
    void parameterGestureChanged (int, bool isStarting) override { gestures << (isStarting ? "(" : ")"); }

    // The order of these members matters: gain refers into application, window and view are built
    // on it, and the knob and the switch take pointers to the strips. Destruction runs in reverse,
    // so what is referred to goes last.
    Application application;
    juce::AudioProcessorParameter& gain = *application.getParameters()[gainIndex];
    ViewWindow window { application, 400, 400 };
    Halden::juce_ext::AudioApplicationEditor view { application, "Panel" };
    const CachedResampledImage knobStrip = makeNumberedStrip (111, 8), switchStrip = makeNumberedStrip (2, 30);
    FilmStripKnob knob { &knobStrip };
    FilmStripToggleButton power { &switchStrip };
    KnobListeningValueLabel label;
    // Atomic because the callback runs on the thread that sets the value, which is a worker thread
    // in the automation test.
    std::atomic<int> changes { 0 };
    juce::String gestures;
};
} // namespace

TEST_F (BoundControls, ADragIsOneGestureAndOneUndoStep)
{
    // The knob covers its range in 500 pixels, so 250 pixels upwards add 0.5 to the initial 0.25.
    drag (knob, { 0, -250 });
    EXPECT_EQ (gestures, "()");
    EXPECT_GT (changes, 1);
    EXPECT_FLOAT_EQ (gain.getValue(), 0.75f);
    EXPECT_EQ (knob.getTitle(), "Gain");
    EXPECT_EQ (knob.getName(), "Gain");
    EXPECT_EQ (power.getName(), "Power");

    // The drag sent several values, yet one undo returns to 0.25 and leaves nothing more to undo.
    // This also shows that binding the controls recorded no step of its own.
    application.undoRedoHandler.undo();
    EXPECT_EQ (knob.getValue(), 0.25);
    EXPECT_FALSE (application.undoRedoHandler.canUndo());
}

TEST_F (BoundControls, AutomationMovesAKnobWithoutAnEcho)
{
    // Joining first guarantees that the parameter is already set, so the wait below is only for
    // the knob to follow on the message thread.
    std::thread ([this] { gain.setValueNotifyingHost (0.5f); }).join();
    ASSERT_TRUE (pumpUntil ([this] { return knob.getValue() == 0.5; }));
    // An echo from the knob would arrive as a later message. Without this pump the count could be
    // read before it came.
    pumpPendingMessages();

    EXPECT_EQ (changes, 1);
    EXPECT_EQ (gestures, "");

    label.refresh();
    // Two decimals, as the gain's descriptor asks.
    EXPECT_EQ (label.getText(), "0.50");
}

TEST_F (BoundControls, ATypedValueReachesTheHostWithoutAnUndoStep)
{
    // The right click opens the label's editor, which takes the focus, so the keys go to the
    // window. The comma counts as a decimal point: "0,9" gives 0.9.
    rightClick (knob);
    typeText (window, "0,9");
    pressKey (window, juce::KeyPress::returnKey);

    EXPECT_FLOAT_EQ (gain.getValue(), 0.9f);
    EXPECT_FALSE (application.undoRedoHandler.canUndo());
}

TEST_F (BoundControls, ASwitchIsUndone)
{
    click (power);
    EXPECT_EQ (application.getParameters()[powerIndex]->getValue(), 1.0f);

    application.undoRedoHandler.undo();
    EXPECT_FALSE (power.getToggleState());
}

TEST_F (BoundControls, ThePointerFormsBindLikeTheReferenceFormsAndPassOverNothing)
{
    struct ListeningView : Halden::juce_ext::AudioApplicationEditor
    {
        using AudioApplicationEditor::AudioApplicationEditor;
        void sliderValueChanged (juce::Slider*) override { ++sliderChanges; }
        void buttonClicked (juce::Button*) override { ++clicks; }
        void comboBoxChanged (juce::ComboBox*) override { ++boxChanges; }
        int sliderChanges = 0, clicks = 0, boxChanges = 0;
    };

    ListeningView panel (application, "Panel");
    FilmStripKnob secondKnob { &knobStrip };
    juce::Slider slider;
    juce::TextButton button;
    juce::ComboBox box;

    // The last argument is the position among the children.
    panel.addSliderWithAttachment (&secondKnob, gainIndex, 0);
    panel.addSliderWithListener (&slider);
    panel.addButtonWithListener (&button);
    panel.addComboBoxWithListener (&box);
    // Null pointers must be passed over: these five calls add no child, which leaves the four real
    // controls counted below.
    panel.addSliderWithAttachment (static_cast<juce::Slider*> (nullptr), gainIndex);
    panel.addButtonWithAttachment (static_cast<juce::Button*> (nullptr), powerIndex);
    panel.addSliderWithListener (static_cast<juce::Slider*> (nullptr));
    panel.addButtonWithListener (static_cast<juce::Button*> (nullptr));
    panel.addComboBoxWithListener (static_cast<juce::ComboBox*> (nullptr));

    EXPECT_EQ (panel.getNumChildComponents(), 4);
    EXPECT_EQ (panel.getIndexOfChildComponent (&secondKnob), 0);
    EXPECT_TRUE (secondKnob.isVisible() && slider.isVisible() && button.isVisible() && box.isVisible());
    EXPECT_EQ (secondKnob.getTitle(), "Gain");
    EXPECT_EQ (secondKnob.getValue(), 0.25);

    gain.setValueNotifyingHost (0.5f);
    EXPECT_TRUE (pumpUntil ([&] { return secondKnob.getValue() == 0.5; }));

    // A slider notifies asynchronously by default and triggerClick posts a message, so both counts
    // reach 1 only after the pump. The combo box is told to notify at once.
    slider.setValue (3.0);
    button.triggerClick();
    box.addItem ("One", 1);
    box.setSelectedId (1, juce::sendNotificationSync);
    pumpPendingMessages();
    EXPECT_EQ (panel.sliderChanges, 1);
    EXPECT_EQ (panel.clicks, 1);
    EXPECT_EQ (panel.boxChanges, 1);
}
