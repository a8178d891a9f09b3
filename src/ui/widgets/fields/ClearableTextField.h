#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** What the search fields share: one line of text, with an optional clear button at its right end that shows while
    there is something to clear. */
class ClearableTextField : public juce::TextEditor, private juce::TextEditor::Listener
{
public:
    /** A fully transparent colour counts as not set. */
    enum SearchColourIds
    {
        focusedIconColourId = 1000,
        iconColourId = 1001,
        clearButtonColourId = 1002
    };

    void setText (const juce::String& text, bool sendTextChangeMessage = true);

    /** Left and right are added to the room that the icons take; top and bottom are always 0. */
    void setBorder (juce::BorderSize<int> border);

    /** The button's side as a proportion of the height, and the margin beside icons as one of the width. */
    void setClearButtonProportion (float proportion);
    void setHorizontalMarginProportion (float proportion);

    void setShowClearButtonWithoutFocus (bool shouldShow);

    /** For an owner that has changed the text without a notification, through juce::TextEditor. */
    void updateClearButtonVisibility();

    /** Null while the field has none. */
    juce::DrawableButton* getClearButton() const { return clearButton.get(); }

    std::function<void (FocusChangeType)> onFocusGained;

    /** Called when the clear button is clicked, before the text goes. */
    std::function<void()> onClear;

    void resized() override;
    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;
    void enablementChanged() override;

protected:
    ClearableTextField();

    virtual int getIconIndent() const { return 0; }
    virtual float getFontHeightForSize() const { return getFont().getHeight(); }

    juce::DrawableButton& getOrCreateClearButton();
    void removeClearButton() { clearButton.reset(); }

    float getHorizontalMargin() const { return (float) getWidth() * marginProportion; }
    void drawPlaceholder (juce::Graphics&, const juce::String& text, juce::Colour) const;

private:
    void clearByButton();
    int placeClearButton();
    void textEditorTextChanged (juce::TextEditor&) override { updateClearButtonVisibility(); }

    std::unique_ptr<juce::DrawableButton> clearButton;
    juce::BorderSize<int> ownersBorder;
    float clearButtonProportion = 0.5f, marginProportion = 0.025f;
    bool showClearButtonWithoutFocus = true, isSettingBorder = false;
};
