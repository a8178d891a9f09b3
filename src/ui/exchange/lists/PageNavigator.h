#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A row of page buttons: the first three, the last three, the current page with its neighbours, and "..." for each
    gap, which leads to the gap's middle. */
class PageNavigator final : public juce::Component
{
public:
    PageNavigator (std::function<void (int page)> onPageChosen, const juce::String& name);

    void setNewPageValues (int currentPage, int totalPages);
    void resized() override;

private:
    /** Page 0 makes a button that does nothing. */
    juce::TextButton& addButton (const juce::String& text, int targetPage);

    const std::function<void (int)> onPageChosen;
    std::vector<std::unique_ptr<juce::TextButton>> buttons;
    std::optional<std::pair<int, int>> shownValues;
};
