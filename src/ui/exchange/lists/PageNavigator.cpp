/*
 * Builds the row of page buttons anew whenever the current page or the total changes. A click
 * reports its target page through the callback and leaves the row alone, until the owner passes in
 * new values.
 */
#include "ui/exchange/lists/PageNavigator.h"

namespace
{
constexpr int noPage = 0;
constexpr int pagesAtEachEnd = 3;

constexpr int minimumSlots = 25;
constexpr float minimumButtonHeight = 20.0f;
constexpr float sideMargin = 3.0f, bottomMargin = 10.0f;

constexpr std::pair<int, juce::uint32> buttonColours[] = {
    { juce::ComboBox::outlineColourId, 0x00000000 },    { juce::TextButton::buttonColourId, 0xff242323 },
    { juce::TextButton::buttonOnColourId, 0xff424243 }, { juce::TextButton::textColourOffId, 0xffffffff },
    { juce::TextButton::textColourOnId, 0xffffffff },
};
} // namespace

PageNavigator::PageNavigator (std::function<void (int)> callback, const juce::String& name)
    : Component (name),
      onPageChosen (std::move (callback))
{
}

void PageNavigator::setNewPageValues (int currentPage, int totalPages)
{
    const std::pair values (currentPage, totalPages);

    // Stores the new pair and compares the old one. The first call finds no old pair, so it builds
    // the buttons whatever the values.
    if (std::exchange (shownValues, values) == values)
        return;

    buttons.clear();
    addButton ("<", currentPage > 1 ? currentPage - 1 : noPage);

    // Page 10 of 20 gives 1 2 3 ... 9 10 11 ... 18 19 20. The first gap leads to (3 + 9) / 2 = 6,
    // the second to (11 + 18) / 2 = 14.
    for (int page = 1, previous = 0; page <= totalPages; ++page)
    {
        if (page > pagesAtEachEnd && std::abs (page - currentPage) > 1 && page <= totalPages - pagesAtEachEnd)
            continue;

        if (page > previous + 1)
            addButton ("...", (previous + page) / 2);

        addButton (juce::String (page), page == currentPage ? noPage : page)
            .setToggleState (page == currentPage, juce::dontSendNotification);
        previous = page;
    }

    addButton (">", currentPage < totalPages ? currentPage + 1 : noPage);
    resized();
}

juce::TextButton& PageNavigator::addButton (const juce::String& text, int targetPage)
{
    auto& button = *buttons.emplace_back (std::make_unique<juce::TextButton> (text));

    if (targetPage != noPage)
        button.onClick = [this, targetPage] { onPageChosen (int { targetPage }); };

    for (const auto& [colourId, colour] : buttonColours)
        button.setColour (colourId, juce::Colour (colour));

    addAndMakeVisible (button);
    return button;
}

void PageNavigator::resized()
{
    juce::FlexBox row;
    row.alignContent = juce::FlexBox::AlignContent::center;
    row.justifyContent = juce::FlexBox::JustifyContent::center;

    // There are 13 buttons at most, so the 25 slots decide: in a row 1400 wide each button gets
    // 56, however many there are.
    const int buttonWidth = getWidth() / std::max ((int) buttons.size(), minimumSlots);

    for (const auto& button : buttons)
        row.items.add (juce::FlexItem (*button)
                           .withMinWidth ((float) buttonWidth)
                           .withMinHeight (minimumButtonHeight)
                           .withMargin ({ 0.0f, sideMargin, bottomMargin, sideMargin }));

    row.performLayout (getLocalBounds());
}
