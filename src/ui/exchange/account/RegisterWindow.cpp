#include "ui/exchange/account/RegisterWindow.h"

#include "ui/exchange/common/PanelAlerts.h"
#include "ui/look/Fonts.h"

namespace
{
constexpr int width = 350, height = 340;

// The layout is given in proportions of the width and in "e", a unit that follows the height.
constexpr double marginProportion = 0.058, columnProportion = 0.884;
constexpr double buttonIndentProportion = 0.19, buttonWidthProportion = 0.62;
constexpr double unitPerHeight = 0.9587379 / 325.0;

constexpr double communityX = 20, communityY = 5, titleGap = 10, titleHeight = 40;
constexpr double saveY = 215, cancelY = 263, buttonHeight = 40, fieldHeight = 40, fieldCentreAdjust = 5.5;
constexpr double noteHeight = 13;

constexpr float titleFontHeight = 22.0f, noteFontHeight = 13.0f, nameFontHeight = 17.0f;

void place (juce::Component& child, double x, double y, double w, double h)
{
    child.setBounds ((int) x, (int) y, (int) w, (int) h);
}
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
    const double w = getWidth(), e = getHeight() * unitPerHeight;
    const double left = w * marginProportion, column = w * columnProportion;

    place (communityLabel, communityX, communityY, column, noteHeight * e);
    place (titleLabel, left, communityLabel.getBottom() + titleGap, column, titleHeight);

    const double buttonX = column * buttonIndentProportion + left, buttonWidth = column * buttonWidthProportion;
    place (saveButton, buttonX, saveY, buttonWidth, buttonHeight * e);
    place (cancelButton, buttonX, cancelY, buttonWidth, buttonHeight * e);

    const double fieldY = (saveButton.getBottom() - titleLabel.getY() + fieldCentreAdjust * e) * 0.5;
    place (nameField, left, fieldY, column, fieldHeight * e);
    place (hintLabel, left, nameField.getY() - noteHeight * e - 1, column, noteHeight * e);
    place (usageLabel, left, nameField.getBottom() + e + 1, column, noteHeight * e);

    const auto bold = [] (double fontHeight) { return makeFont (getInterBoldTypeface(), (float) fontHeight); };
    communityLabel.setFont (bold (noteFontHeight * e));
    titleLabel.setFont (bold (titleFontHeight));
    hintLabel.setFont (bold (noteFontHeight * e));
    usageLabel.setFont (bold (noteFontHeight * e));
    nameField.applyFontToAllText (makeFont (getInterRegularTypeface(), (float) (nameFontHeight * e)));
}
