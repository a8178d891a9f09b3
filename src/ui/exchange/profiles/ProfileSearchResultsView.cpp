#include "ui/exchange/profiles/ProfileSearchResultsView.h"

#include "ui/exchange/common/DesignScale.h"

namespace
{
constexpr int maxCards = 6;
constexpr int cardsTop = 50;
constexpr float rowWidthProportion = 0.935f;

const juce::Rectangle<int> titleArea { 46, 12, 200, 28 };
constexpr float titleFontHeight = 28.0f;
constexpr int spinnerSize = 34, spinnerRise = 50;
} // namespace

ProfileSearchResultsView::ProfileSearchResultsView (LumenMainComponent& exchangeWindow) : window (exchangeWindow)
{
    titleLabel.setColour (juce::Label::textColourId, getLumenWhiteColour());
    addAndMakeVisible (titleLabel);

    spinner.setPercentageDisplay (false);
    spinner.setAlwaysOnTop (true);
    addAndMakeVisible (spinner);
}

void ProfileSearchResultsView::setCards (const juce::Array<LumenEntity>& items)
{
    cards.clear();
    setLoading (false);
    std::string previousAuthor;

    for (const auto& item : items)
    {
        if (std::exchange (previousAuthor, item.userName) == item.userName || cards.size() == maxCards)
            continue;

        const auto showAuthor = [this, author = item.userName] { window.showUserProfile (author); };
        addAndMakeVisible (*cards.emplace_back (std::make_unique<ProfileCard> (window, item, showAuthor)));
    }

    resized();
}

void ProfileSearchResultsView::resized()
{
    const DesignScale scale (window.getScale());

    titleLabel.setFont (scale.bold (titleFontHeight));
    scale.place (titleLabel, titleArea);

    constexpr int cardsWidth = maxCards * ProfileCard::designWidth;
    const float gaps = rowWidthProportion * (float) window.getDesignWidth() - cardsWidth;
    int x = (window.getDesignWidth() - cardsWidth - (int) gaps) / 2;

    for (const auto& card : cards)
    {
        scale.place (*card, { x, cardsTop, ProfileCard::designWidth, ProfileCard::designHeight });
        x += ProfileCard::designWidth + (int) (gaps / (maxCards - 1));
    }

    const int side = scale.truncate (spinnerSize);
    spinner.setBounds (getLocalBounds().withSizeKeepingCentre (side, side).translated (0, -spinnerRise));
}
