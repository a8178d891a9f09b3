#pragma once

#include "ui/exchange/discover/SingleCollectionFeature.h"

/** The seven collections of the Discover page in three columns. One request fills them all, and the feature cards. */
class CollectionFeaturesContainer final : public juce::Component
{
public:
    static constexpr int designHeight = 1326;

    explicit CollectionFeaturesContainer (LumenMainComponent&);

    void requestItemsUpdate();

    /** Shows the item's new bookmark state at once, and then fetches the page again. */
    void updateBookmarkedItem (const LumenEntity&);

    /** Empties all but the row of installed packs. */
    void clearExchangeRows();

    /** Four of the installed packs, which change once a day. */
    void showPacksOfTheDay();

    void resized() override;

    /** Called after every reply, with its featured items: none when the request has failed. */
    std::function<void (const std::vector<DiscoverItemEntity>&)> onReply;

private:
    void applyResponse (const DiscoverResponse&);
    void requestBookmarkedItemsUpdate();
    Tiles makeCreatorTiles (const std::vector<LumenUserInfo>& creators) const;

    LumenMainComponent& window;
    std::vector<std::unique_ptr<SingleCollectionFeature>> rows;
};
