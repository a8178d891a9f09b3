#pragma once

#include "ui/widgets/fields/IconTextEditor.h"

/** A browser's search field. A text that a reset has put aside comes back when the empty field gets the focus. */
class BrowserSearchField final : public IconTextEditor
{
public:
    BrowserSearchField (const juce::String& text, const juce::String& previousText);

    /** Trimmed. */
    const juce::String& getSearchText() const { return searchText; }
    const juce::String& getPreviousSearchText() const { return previousSearchText; }

    /** Leaves the field's own text alone. */
    void setSearchText (const juce::String& text);

    /** Empties the search without a callback. */
    void putTextAside();

    std::function<void()> onSearchTextChange;

private:
    void setColours();
    void bringTextBack();

    juce::String searchText, previousSearchText;
};
