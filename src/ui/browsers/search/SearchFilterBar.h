#pragma once

#include "ui/browsers/search/SearchResultSections.h"
#include "ui/widgets/view/AutoScaling.h"

/** "All", and one button for each section with the number of items found there. One of them is on. */
class SearchFilterBar final : public AutoScalingMixin<juce::Component>
{
public:
    SearchFilterBar();

    /** When the chosen section has gone, "All" is on again. */
    void updateFilterButtons (const SearchResultSections&);

    /** Empty for "All". */
    std::string getSelectedSection() const;

    std::function<void()> onSelectionChange;

    void resized() override;

private:
    std::unique_ptr<juce::TextButton> createFilterButton();

    std::unique_ptr<juce::TextButton> allButton;
    std::map<std::string, std::unique_ptr<juce::TextButton>> sectionButtons;
};
