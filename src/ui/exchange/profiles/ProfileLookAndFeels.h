#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The faint pills and rounded fields of the profile pages and the profile editor. */
class TraceLumenUserProfileLookAndFeel final : public juce::LookAndFeel_V4
{
public:
    /** The button property that puts a plate behind its text: a colour, as a 64-bit integer. */
    static constexpr auto fillTextBackgroundColour = "FillTextBackgroundColour";

    TraceLumenUserProfileLookAndFeel();

    /** The instance lasts while anyone holds it. */
    static juce::SharedResourcePointer<TraceLumenUserProfileLookAndFeel> getShared() { return {}; }

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool isHighlighted,
                               bool isDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
};

/** "Follow" is a white pill, and "Following" a dark one. */
class TraceLumenUserProfileFollowBtnLookAndFeel final : public juce::LookAndFeel_V4
{
public:
    TraceLumenUserProfileFollowBtnLookAndFeel();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool isHighlighted,
                               bool isDown) override;
};

/** The instance lasts while anyone holds it. */
inline juce::SharedResourcePointer<TraceLumenUserProfileFollowBtnLookAndFeel>
getSharedTraceLumenUserProfileFollowBtnLookAndFeel()
{
    return {};
}

/** Fills an area with the pill shape of the profiles' buttons. */
void fillProfilePill (juce::Graphics&, juce::Rectangle<float> area, juce::Colour);
