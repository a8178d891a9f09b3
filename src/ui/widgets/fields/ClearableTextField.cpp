#include "ui/widgets/fields/ClearableTextField.h"

ClearableTextField::ClearableTextField()
{
    TextEditor::setJustification (juce::Justification::centredLeft);
    setMultiLine (false, false);
    setIndents (0, 0);
    addListener (this);
}

void ClearableTextField::setText (const juce::String& text, bool sendTextChangeMessage)
{
    TextEditor::setText (text, sendTextChangeMessage);
    updateClearButtonVisibility();
}

void ClearableTextField::setBorder (juce::BorderSize<int> border)
{
    ownersBorder = border;
    resized();
}

void ClearableTextField::setClearButtonProportion (float proportion)
{
    clearButtonProportion = proportion;
    resized();
}

void ClearableTextField::setHorizontalMarginProportion (float proportion)
{
    marginProportion = proportion;
    resized();
}

void ClearableTextField::setShowClearButtonWithoutFocus (bool shouldShow)
{
    showClearButtonWithoutFocus = shouldShow;
    updateClearButtonVisibility();
}

void ClearableTextField::updateClearButtonVisibility()
{
    if (clearButton == nullptr)
        return;

    const bool canClear = ! isEmpty() && ! isReadOnly() && isEnabled();
    clearButton->setVisible (canClear && (showClearButtonWithoutFocus || hasKeyboardFocus (true)));
}

juce::DrawableButton& ClearableTextField::getOrCreateClearButton()
{
    if (clearButton == nullptr)
    {
        clearButton = std::make_unique<juce::DrawableButton> ("buttonClear", juce::DrawableButton::ImageFitted);
        clearButton->setEdgeIndent (0);
        clearButton->setMouseCursor (juce::MouseCursor::NormalCursor);
        clearButton->onClick = [this] { clearByButton(); };
        addChildComponent (*clearButton);
        updateClearButtonVisibility();
        resized();
    }

    return *clearButton;
}

void ClearableTextField::clearByButton()
{
    if (onClear)
        onClear();

    setText ({}, true);

    if (isShowing())
        grabKeyboardFocus();
}

/** Returns the room that the button takes. */
int ClearableTextField::placeClearButton()
{
    if (clearButton == nullptr)
        return 0;

    const auto height = (float) getHeight();
    const float side = height * clearButtonProportion;
    const float margin = getHorizontalMargin();

    clearButton->setBounds ((int) ((float) getWidth() - side - margin), (int) ((height - side) / 2), (int) side,
                            (int) side);
    return (int) (side + 2 * margin);
}

void ClearableTextField::resized()
{
    // Setting the editor's border calls this function again.
    if (! isSettingBorder)
    {
        const juce::ScopedValueSetter guard (isSettingBorder, true);
        const int clearButtonIndent = placeClearButton();

        applyFontToAllText (getFont().withHeight (getFontHeightForSize()));
        TextEditor::setBorder (
            { 0, ownersBorder.getLeft() + getIconIndent(), 0, ownersBorder.getRight() + clearButtonIndent });
    }

    TextEditor::resized();
}

void ClearableTextField::focusGained (FocusChangeType cause)
{
    TextEditor::focusGained (cause);

    if (onFocusGained)
        onFocusGained (cause);

    updateClearButtonVisibility();
}

void ClearableTextField::focusLost (FocusChangeType cause)
{
    TextEditor::focusLost (cause);
    updateClearButtonVisibility();
}

void ClearableTextField::enablementChanged()
{
    TextEditor::enablementChanged();
    updateClearButtonVisibility();
}

void ClearableTextField::drawPlaceholder (juce::Graphics& g, const juce::String& text, juce::Colour colour) const
{
    const auto area = getLocalBounds().withTrimmedLeft (getIconIndent());

    if (text.isEmpty() || ! isEmpty() || hasKeyboardFocus (false) || area.isEmpty())
        return;

    g.setColour (colour);
    g.setFont (getFont());
    g.drawText (text, area, juce::Justification::centredLeft, false);
}
