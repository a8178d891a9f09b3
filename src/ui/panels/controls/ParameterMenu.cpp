/*
 * Turns menu choices into parameter values and back, and keeps a menu in step with its parameter.
 * refresh() brings the program's value to the menu through decodeChoice() and show(), while
 * applyChoice() takes a user's choice the other way through encodeChoice() and writeParameter().
 * Both paths set shownChoice, which refresh() compares with the box to notice a choice that has
 * not been applied yet.
 */
#include "ui/panels/controls/ParameterMenu.h"

int decodeChoice (float value, int numChoices, ChoiceCoding coding)
{
    // Of 3 slices, 0.5 gives 1.5, which truncates to index 1. A value of 1.0 gives 3, which the
    // upper limit brings back to the last index, 2.
    const auto count = (float) numChoices;
    return (int) juce::jlimit (0.0f, count - 1.0f, coding == ChoiceCoding::index ? value : value * count);
}

float encodeChoice (int choice, int numChoices, ChoiceCoding coding)
{
    // Needs at least two choices, because the divisor is one less than their number. Of 3 choices,
    // index 1 becomes 0.5 and index 2 becomes 1.0.
    if (coding == ChoiceCoding::ends)
        return (float) choice / (float) (numChoices - 1);

    // Of 2 choices, the slices' middles are 0.25 and 0.75, well away from the border at 0.5, where
    // a small rounding error would change the choice.
    return coding == ChoiceCoding::index ? (float) choice : ((float) choice + 0.5f) / (float) numChoices;
}

void writeParameter (juce::AudioProcessor& processor, int index, float value, Gesture gesture)
{
    auto& parameter = *processor.getParameters()[index];

    if (gesture == Gesture::with)
        parameter.beginChangeGesture();

    parameter.setValueNotifyingHost (value);

    if (gesture == Gesture::with)
        parameter.endChangeGesture();
}

ParameterMenu::ParameterMenu (Halden::juce_ext::AudioApplication& owner, Choices choicesToOffer)
    : application (owner),
      choices (std::move (choicesToOffer))
{
    setTitle (application.getParameters()[choices.parameter]->getName (std::numeric_limits<int>::max()));
    getComboBox().addItemList (choices.items, 1);
    onChange = [this] { applyChoice(); };
    // shownChoice is still -1, which is also the index of a box with nothing selected, so this
    // first refresh gets past the comparison.
    refresh();
}

void ParameterMenu::refresh()
{
    // The box reports a user's choice a little later, and until then it must not be overwritten.
    if (getComboBox().getSelectedItemIndex() != shownChoice)
        return;

    // The program's value, because the host parameter knows nothing above 1.
    const float value = application.currentProgram.getParameterValue (choices.parameter);
    show (decodeChoice (value, choices.items.size(), choices.coding));
}

void ParameterMenu::show (int choice)
{
    shownChoice = choice;
    // Silent, so that following the parameter is not mistaken for a choice by the user and written
    // back.
    getComboBox().setSelectedItemIndex (choice, juce::dontSendNotification);
    setButtonText (choices.items[choice]);
}

void ParameterMenu::applyChoice()
{
    show (getComboBox().getSelectedItemIndex());
    writeParameter (application, choices.parameter, encodeChoice (shownChoice, choices.items.size(), choices.coding),
                    choices.gesture);

    if (onChoice)
        onChoice();
}
