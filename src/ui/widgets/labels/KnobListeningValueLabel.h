#pragma once

#include "halden/core/parameters/GenericParameter.h"
#include "ui/look/HoverHighlightedText.h"
#include "ui/widgets/labels/AutoResizableLabel.h"

#include <functional>

/** Shows a knob's value as text, and lets the user type a new one. Unless it is kept visible, it shows only while the
    knob is dragged or the text is edited. The knob is not owned; either of the two may be deleted first. */
class KnobListeningValueLabel : public AutoResizableLabel, public HoverHighlightedText, private juce::Slider::Listener
{
public:
    KnobListeningValueLabel();
    ~KnobListeningValueLabel() override;

    /** Moves the label to another knob, or to none. The mapper stays. */
    void followSlider (juce::Slider* newKnob);
    juce::Slider* getKnob() const { return knob; }

    /** Takes a copy, and shows the knob's value through it. */
    void setMapper (const Halden::ParameterTextToValueMapper& newMapper);

    /** Shows the knob's value, unless the text is being edited. For changes that the knob does not announce. */
    void refresh();

    void setKeepVisible (bool shouldKeepVisible) { keepVisible = shouldKeepVisible; }
    bool isKeptVisible() const { return keepVisible; }

    /** Sets both the text colour and the hover colour. Setting only textColourId leaves the hover colour as it is. */
    void setTextColour (juce::Colour colour);
    void setHoverTextColour (juce::Colour colour) { hoverTextColour = colour; }
    void setMouseOver (bool isOver);
    std::optional<juce::Colour> getHoverTextColour() const override;

    /** Takes the mapper's place in turning the knob's position, 0 to 1, into text. */
    std::function<juce::String (float position)> valueToText;

    /** Takes the mapper's place in turning typed text into the knob's value. */
    std::function<float (const juce::String& text)> textToValue;

    void mouseEnter (const juce::MouseEvent&) override { setMouseOver (true); }
    void mouseExit (const juce::MouseEvent&) override { setMouseOver (false); }

private:
    float getKnobPosition() const;
    void showDisplayText();
    void applyTypedText (const juce::String& text);

    void sliderValueChanged (juce::Slider*) override { showDisplayText(); }
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

    juce::TextEditor* createEditorComponent() override;
    void editorAboutToBeHidden (juce::TextEditor*) override;
    void textEditorTextChanged (juce::TextEditor&) override {}
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override { hideEditor (true); }
    void textEditorFocusLost (juce::TextEditor&) override { hideEditor (true); }

    SafePointer<juce::Slider> knob;
    Halden::ParameterTextToValueMapper mapper;
    juce::Colour hoverTextColour = findColour (textColourId);
    bool keepVisible = false, hovered = false;
};
