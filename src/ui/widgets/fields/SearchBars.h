#pragma once

#include "ui/widgets/fields/ClearableTextField.h"

/** The search field of the exchange pages: no leading icon, and a clear button that is a filled shape. Its placeholder
    is the text given to setTextToShowWhenEmpty, drawn in the field's text colour. */
class IconTextEditorV2 : public ClearableTextField
{
public:
    IconTextEditorV2();

    /** Keeps the drawing's outline. Null removes the clear button. */
    void setClearIcon (const juce::Drawable* drawing);

    void layoutIcons() { resized(); }
    void updateClearButton() { updateClearButtonVisibility(); }

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;

private:
    int getIconIndent() const override;
    float getFontHeightForSize() const override;

    juce::Path clearShape;
};

class SearchBarV2 : public IconTextEditorV2
{
public:
    explicit SearchBarV2 (const juce::Drawable* clearIcon);
};

/** The exchange window's search field. */
class DiscoverSearchBar : public SearchBarV2
{
public:
    explicit DiscoverSearchBar (const juce::Drawable* clearIcon);

    /** Called for every change of the text, and again for the Return key. */
    std::function<void()> onSearchTextChanged;
};
