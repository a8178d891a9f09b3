/*
 * Keeps the search twice: as typed in the field, and trimmed for the owner, who is told only when
 * the trimmed text changes. A reset moves the trimmed text to a second place, and focus on the
 * empty field fetches it from there and announces it again.
 */
#include "ui/browsers/table/BrowserSearchField.h"

#include "ui/browsers/BrowserStyle.h"

BrowserSearchField::BrowserSearchField (const juce::String& text, const juce::String& previousText)
    : searchText (text),
      previousSearchText (previousText)
{
    setSelectAllWhenFocused (true);
    setIcon (CustomImageCache::getDrawable ("IconSearch.svg"), juce::Colours::black);
    setClearButton (CustomImageCache::getDrawable ("IconReset.svg"), juce::Colours::black);
    setPlaceholderText ("Search...");
    setFont (makeFont (getInterBoldTypeface()));
    setIconProportion (0.8f);
    setFontProportion (0.9f);
    setClearButtonProportion (0.65f);
    setBorder ({ 0, 2, 0, 0 });
    setColours();
    setText (searchText, false);

    onTextChange = [this] { setSearchText (getText()); };
    onReturnKey = [this] { giveAwayKeyboardFocus(); };
    onFocusLost = [this] { setHighlightedRegion ({}); };
    onFocusGained = [this] (FocusChangeType) { bringTextBack(); };

    onEscapeKey = [this]
    {
        setText ({});
        giveAwayKeyboardFocus();
    };
}

void BrowserSearchField::setColours()
{
    const auto accent = KorvexLookAndFeel::getAccentOrange();

    setColour (textColourId, accent);
    setColour (highlightedTextColourId, accent);
    setColour (highlightColourId, BrowserStyle::getEvenRowColour());
    setColour (juce::CaretComponent::caretColourId, accent.withAlpha (0.5f));
    setColour (backgroundColourId, KorvexLookAndFeel::getPanelDarkGrey());
    setColour (focusedIconColourId, accent);
    setColour (iconColourId, juce::Colours::white);
    setColour (clearButtonColourId, juce::Colours::white);
}

void BrowserSearchField::setSearchText (const juce::String& text)
{
    // Typing a space after "bass" leaves the trimmed text as it was, so there is no callback.
    if (std::exchange (searchText, text.trim()) != text.trim() && onSearchTextChange)
        onSearchTextChange();
}

void BrowserSearchField::putTextAside()
{
    // Without this return a second reset in a row would overwrite the text put aside with an empty
    // one.
    if (searchText.isEmpty())
        return;

    previousSearchText = std::exchange (searchText, {});
    // The owner hears nothing of this and has to filter again itself.
    setText ({}, false);
}

void BrowserSearchField::bringTextBack()
{
    if (searchText.isNotEmpty() || previousSearchText.isEmpty())
        return;

    setSearchText (std::exchange (previousSearchText, {}));
    setText (searchText, false);
    selectAll();
}
