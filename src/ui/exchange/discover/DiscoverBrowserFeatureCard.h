#pragma once

#include "ui/exchange/common/MouseActions.h"
#include "ui/exchange/common/UserImageHelper.h"
#include "ui/exchange/items/ExchangeItemActions.h"

enum class FeatureCardKind
{
    Expansion,
    Pack,
    Trace
};

/** One featured item, and what can be done with it. The exchange may name an expansion that is not on this machine, or
    leave out an item's record: then there is nothing to be done. */
class FeatureCardBase : public UserImageHelperButton
{
public:
    FeatureCardBase (LumenMainComponent&, DiscoverItemEntity);

    bool isFolder() const { return actions != nullptr && actions->isFolder(); }

protected:
    FeatureCardKind getKind() const;
    ArtistPackInterface* findExpansion() const { return window.findArtistPack (item.title); }
    std::string getAuthorName() const;

    /** Opens the popup that a tile of the same item or pack would. */
    void showDetails();

    LumenMainComponent& window;
    const DiscoverItemEntity item;

    /** Null without an exchange item. */
    const std::unique_ptr<ExchangeItemActions> actions;
};

/** A card of the "New releases" row: a large picture over the title, the author and the type with its age. */
class DiscoverBrowserFeatureCard final : public FeatureCardBase
{
public:
    static constexpr int designWidth = 210, designHeight = 298;

    DiscoverBrowserFeatureCard (LumenMainComponent&, DiscoverItemEntity);
    ~DiscoverBrowserFeatureCard() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void initializeExpansionWidgets();
    void initializeExchangeWidgets();
    juce::String getTypeText() const;
    void open();

    MouseActions hoverMouse, cardMouse, authorMouse;
    juce::Label titleLabel, authorLabel, typeLabel;
    const std::unique_ptr<ExchangeWidget> folderWidget = makeFolderWidget();
    std::vector<ExchangeWidget*> widgets; // from right to left
};
