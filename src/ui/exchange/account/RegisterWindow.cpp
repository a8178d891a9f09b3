#include "ui/exchange/account/RegisterWindow.h"

#include "ui/exchange/common/PanelAlerts.h"
#include "ui/look/Fonts.h"

namespace
{
using Area = juce::Rectangle<int>;

constexpr int width = 350, height = 340;
const Area communityArea { 20, 5, 309, 13 }, titleArea { 20, 28, 309, 40 };
const Area hintArea { 20, 101, 309, 13 }, nameArea { 20, 116, 309, 40 }, usageArea { 20, 158, 309, 13 };
const Area saveArea { 79, 215, 191, 40 }, cancelArea { 79, 263, 191, 40 };
constexpr float titleFontHeight = 22.0f, noteFontHeight = 13.0f, nameFontHeight = 17.0f;
} // namespace

RegisterWindow::RegisterWindow()
{
    using namespace PanelAlerts;
    constexpr auto left = juce::Justification::centredLeft;

    nameField.setJustification (left);
    nameField.setFont (makeFont (getInterRegularTypeface(), nameFontHeight));
    nameField.setIndents (nameField.getLeftIndent(), 0);
    nameField.setTextToShowWhenEmpty ("Create username", hintColour);
    nameField.onReturnKey = [this] { end (*this, accepted); };
    nameField.onEscapeKey = [this] { end (*this, declined); };

    addLabel (*this, communityLabel, "Join the community", noteFontHeight);
    addLabel (*this, titleLabel, "Create a username for your profile", titleFontHeight);
    addLabel (*this, hintLabel, "Use between 6-30 characters.", noteFontHeight, left);
    addAndMakeVisible (nameField);
    addLabel (*this, usageLabel, "This appears in your Discover profile.", noteFontHeight, left);
    addButton (*this, saveButton, accepted);
    addButton (*this, cancelButton, declined);

    setSize (width, height);
}

void RegisterWindow::resized()
{
    communityLabel.setBounds (communityArea);
    titleLabel.setBounds (titleArea);
    hintLabel.setBounds (hintArea);
    nameField.setBounds (nameArea);
    usageLabel.setBounds (usageArea);
    saveButton.setBounds (saveArea);
    cancelButton.setBounds (cancelArea);
}
