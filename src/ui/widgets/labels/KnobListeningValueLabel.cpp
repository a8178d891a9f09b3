/*
 * Keeps a label and a slider in step in both directions. Slider callbacks turn the knob's value
 * into a position from 0 to 1, and then into text through valueToText or else the mapper. The
 * Return key sends typed text the other way, and the slider's change callback then shows the
 * formatted result.
 */
#include "ui/widgets/labels/KnobListeningValueLabel.h"

namespace
{
constexpr int initialWidth = 48;
constexpr int initialHeight = 20;
constexpr float initialFontScale = 0.5f;
constexpr float minHorizontalScale = 0.5f;
} // namespace

KnobListeningValueLabel::KnobListeningValueLabel()
{
    // Stores the scale. The font gets its real height when setSize below triggers resized: 20 *
    // 0.5 = 10.
    setFontScaled (getFont(), initialFontScale);
    setJustificationType (juce::Justification::centred);
    setColour (backgroundColourId, findColour (juce::Slider::textBoxBackgroundColourId));
    setColour (outlineColourId, findColour (juce::Slider::textBoxOutlineColourId));
    setColour (textColourId, findColour (juce::Slider::textBoxTextColourId));
    setSize (initialWidth, initialHeight);
    setMinimumHorizontalScale (minHorizontalScale);

    // A single click edits, and a click elsewhere discards.
    setEditable (true, false, true);
}

KnobListeningValueLabel::~KnobListeningValueLabel()
{
    // The slider holds a plain pointer to its listener, so the label has to unregister before it
    // goes.
    followSlider (nullptr);
}

void KnobListeningValueLabel::followSlider (juce::Slider* newKnob)
{
    if (knob != nullptr)
        knob->removeListener (this);

    knob = newKnob;

    if (knob != nullptr)
        knob->addListener (this);
}

void KnobListeningValueLabel::setMapper (const Halden::ParameterTextToValueMapper& newMapper)
{
    mapper = newMapper;
    showDisplayText();
}

void KnobListeningValueLabel::refresh()
{
    // Setting a Label's text closes its editor and would throw away what the user has typed.
    if (! isBeingEdited())
        showDisplayText();
}

void KnobListeningValueLabel::setTextColour (juce::Colour colour)
{
    setColour (textColourId, colour);
    hoverTextColour = colour;
}

void KnobListeningValueLabel::setMouseOver (bool isOver)
{
    if (hovered == isOver)
        return;

    hovered = isOver;
    repaint();
}

std::optional<juce::Colour> KnobListeningValueLabel::getHoverTextColour() const
{
    return hovered ? std::optional (hoverTextColour) : std::nullopt;
}

float KnobListeningValueLabel::getKnobPosition() const
{
    // Callers check for a null knob first. The position is linear and ignores the slider's skew:
    // in a range of -60 to 0, a value of -15 gives 45 / 60 = 0.75.
    const auto minimum = (float) knob->getMinimum();
    return ((float) knob->getValue() - minimum) / ((float) knob->getMaximum() - minimum);
}

void KnobListeningValueLabel::showDisplayText()
{
    if (knob == nullptr)
        return;

    const float position = getKnobPosition();
    setText (valueToText ? valueToText (position) : juce::String (mapper.toTextWithUnits (position)),
             juce::dontSendNotification);
}

void KnobListeningValueLabel::applyTypedText (const juce::String& text)
{
    if (knob == nullptr || text.isEmpty())
        return;

    if (textToValue)
    {
        // This function returns the knob's value itself, not a position, so no range mapping
        // follows.
        knob->setValue (textToValue (text), juce::sendNotificationAsync);
        return;
    }

    float position = 0.0f;

    // A decimal comma is accepted: "0,5" is read as "0.5". The mapper yields a position, so 0.25
    // in a range of 0 to 200 sets 50. Text that it rejects leaves the knob alone.
    if (mapper.textToNormalisedValue (text.replaceCharacter (',', '.').toStdString(), position))
        knob->setValue (juce::jmap (position, (float) knob->getMinimum(), (float) knob->getMaximum()),
                        juce::sendNotificationSync);
}

void KnobListeningValueLabel::sliderDragStarted (juce::Slider*)
{
    if (! keepVisible)
        setVisible (true);

    showDisplayText();
}

void KnobListeningValueLabel::sliderDragEnded (juce::Slider*)
{
    if (! keepVisible)
        setVisible (false);
}

juce::TextEditor* KnobListeningValueLabel::createEditorComponent()
{
    if (knob != nullptr)
    {
        // Label fills a new editor from its own text, so the text without units goes in first.
        const float position = getKnobPosition();
        setText (valueToText ? valueToText (position) : juce::String (mapper.toText (position)),
                 juce::dontSendNotification);
    }

    auto* textEditor = Label::createEditorComponent();
    textEditor->setJustification (juce::Justification::centred);
    return textEditor;
}

void KnobListeningValueLabel::editorAboutToBeHidden (juce::TextEditor* textEditor)
{
    setVisible (keepVisible);
    Label::editorAboutToBeHidden (textEditor);
}

void KnobListeningValueLabel::textEditorReturnKeyPressed (juce::TextEditor& textEditor)
{
    // Read before hideEditor, which destroys the editor. Passing true discards its contents, so
    // the raw text never becomes the label's text.
    const auto typedText = textEditor.getText();
    hideEditor (true);
    applyTypedText (typedText);
}
