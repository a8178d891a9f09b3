#pragma once

#include "halden/juce_ext/application/AudioApplication.h"
#include "ui/panels/controls/ModuleTextButton.h"

/** How a choice is held in a parameter. Stored presets rely on each of these. */
enum class ChoiceCoding
{
    midSlice, ///< the middle of one of equal slices of 0 to 1
    ends,     ///< read from equal slices, but written from 0 to 1 exactly
    index     ///< 0, 1, 2 and so on
};

/** A change inside a gesture is an undo step. */
enum class Gesture
{
    without,
    with
};

/** The texts of a list of choices, for a menu. */
template <std::size_t count>
juce::StringArray toStringArray (const std::array<const char*, count>& texts)
{
    return { texts.data(), static_cast<int> (count) };
}

int decodeChoice (float value, int numChoices, ChoiceCoding coding = ChoiceCoding::midSlice);
float encodeChoice (int choice, int numChoices, ChoiceCoding coding = ChoiceCoding::midSlice);
void writeParameter (juce::AudioProcessor& processor, int parameter, float value, Gesture gesture);

/** A menu that sets a parameter, and follows it whenever it is refreshed. */
class ParameterMenu : public ModuleTextButton
{
public:
    struct Choices
    {
        int parameter;
        juce::StringArray items;
        ChoiceCoding coding = ChoiceCoding::midSlice;
        Gesture gesture = Gesture::without;
    };

    ParameterMenu (Halden::juce_ext::AudioApplication& application, Choices choices);

    void refresh();

    /** Called after the user's choice has been written. */
    std::function<void()> onChoice;

private:
    void show (int choice);
    void applyChoice();

    Halden::juce_ext::AudioApplication& application;
    const Choices choices;
    int shownChoice = -1;
};
