#include "ui/browsers/search/SearchFilterBar.h"

#include "ui/browsers/BrowserStyle.h"
#include "ui/browsers/search/SearchLook.h"
#include "ui/look/DrawingProperties.h"

namespace
{
constexpr int leftInset = 10, buttonHeight = 25, buttonMargin = 4, allButtonWidth = 76, roomBesideText = 20;
constexpr int radioGroup = 1;
constexpr double fontProportion = 0.87;
constexpr float chosenAlpha = 0.3f;

int countItems (const SearchResultSection& section)
{
    size_t count = 0;

    for (const auto& row : section.rows)
        count += row.children.size();

    return (int) count;
}
} // namespace

SearchFilterBar::SearchFilterBar() : AutoScalingMixin ("FilterBarComponent")
{
    setInterceptsMouseClicks (false, true);
    allButton = createFilterButton();
    allButton->setButtonText ("All");
    allButton->setToggleState (true, juce::dontSendNotification);
}

std::unique_ptr<juce::TextButton> SearchFilterBar::createFilterButton()
{
    auto button = std::make_unique<juce::TextButton>();
    button->setClickingTogglesState (true);
    button->setRadioGroupId (radioGroup);
    button->setLookAndFeel (Halden::Singleton<TraceLumenLookAndFeel>::getInstance());
    button->getProperties().set (DrawingProperty::textButtonFontProportion, fontProportion);
    button->setColour (juce::TextButton::textColourOnId, SearchColours::text);
    button->setColour (juce::TextButton::textColourOffId, SearchColours::text);
    button->setColour (juce::TextButton::buttonColourId, SearchColours::highlight);
    button->setColour (juce::TextButton::buttonOnColourId, SearchColours::accent.withAlpha (chosenAlpha));

    // The button that a click turns off hears of it too, before the other is on.
    button->onClick = [this, &clicked = *button]
    {
        if (clicked.getToggleState() && onSelectionChange)
            onSelectionChange();
    };

    addAndMakeVisible (*button);
    return button;
}

void SearchFilterBar::updateFilterButtons (const SearchResultSections& sections)
{
    const auto hasRows = [&] (const std::string& name)
    { return sections.contains (name) && ! sections.at (name).rows.empty(); };

    std::erase_if (sectionButtons, [&] (const auto& entry) { return ! hasRows (entry.first); });

    for (const auto& [name, section] : sections)
    {
        if (section.rows.empty())
            continue;

        auto& button = sectionButtons[name];

        if (button == nullptr)
            button = createFilterButton();

        button->setButtonText (juce::String (name) + " (" + juce::String (countItems (section)) + ")");
    }

    allButton->setToggleState (getSelectedSection().empty(), juce::dontSendNotification);
    resized();
}

std::string SearchFilterBar::getSelectedSection() const
{
    for (const auto& [name, button] : sectionButtons)
        if (button->getToggleState())
            return name;

    return {};
}

void SearchFilterBar::resized()
{
    const auto height = scaled (buttonHeight);
    juce::FlexBox box;
    box.alignContent = juce::FlexBox::AlignContent::center;
    box.alignItems = juce::FlexBox::AlignItems::center;

    const auto addItem = [&] (juce::Button& button, int width) {
        box.items.add (
            juce::FlexItem ((float) width, (float) height, button).withMargin ((float) scaled (buttonMargin)));
    };

    addItem (*allButton, scaled (allButtonWidth));

    for (const auto& [name, button] : sectionButtons)
    {
        const auto font = button->getLookAndFeel().getTextButtonFont (*button, height);
        addItem (*button, BrowserStyle::getWidthOf (button->getButtonText(), font) + scaled (roomBesideText));
    }

    box.performLayout (getLocalBounds().withTrimmedLeft (scaled (leftInset)));
}
