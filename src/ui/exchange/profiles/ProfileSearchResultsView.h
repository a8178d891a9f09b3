#pragma once

#include "ui/exchange/profiles/ProfileCard.h"

/** The "Artists" row of the search results: a card for each author of the items found. */
class ProfileSearchResultsView final : public juce::Component
{
public:
    explicit ProfileSearchResultsView (LumenMainComponent&);

    /** The items come grouped by author. The spinner goes. */
    void setCards (const juce::Array<LumenEntity>& items);
    bool hasCards() const { return ! cards.empty(); }

    void setLoading (bool isLoading) { spinner.setVisible (isLoading); }

    void resized() override;

private:
    LumenMainComponent& window;
    juce::Label titleLabel { {}, "Artists" };
    double progress = 1.1; // beyond 1, the bar spins without an end
    juce::ProgressBar spinner { progress };
    std::vector<std::unique_ptr<ProfileCard>> cards;
};
