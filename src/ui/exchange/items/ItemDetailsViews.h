#pragma once

#include "ui/exchange/items/ArtistPackItemBase.h"
#include "ui/exchange/items/DetailsLayout.h"
#include "ui/exchange/items/LumenItemBase.h"
#include "ui/widgets/dialogs/PopupMixins.h"

// The popups of tiles and feature cards. Each starts at its design size, for LumenMainComponent::showPopup.

/** An item's popup. It has the bookmark and download widgets, and closes when a download has arrived. */
class ItemDetailsViewBase : public AdvancedPopupMixin<LumenItemBase>
{
public:
    void paint (juce::Graphics&) override;
    void resized() override { layout.resized(); }

protected:
    ItemDetailsViewBase (ExchangeItemActions& openedFrom, LumenMainComponent&);

    DetailsLayout layout;

private:
    void actionCompleted() override { exitModalState (0); }
};

/** What a trace was made with. */
class LumenItemDetailsView final : public ItemDetailsViewBase
{
public:
    LumenItemDetailsView (ExchangeItemActions& openedFrom, LumenMainComponent&);
};

/** The traces that a folder holds. */
class TracePackDetailsView final : public ItemDetailsViewBase
{
public:
    TracePackDetailsView (ExchangeItemActions& openedFrom, LumenMainComponent&);
};

/** The description of an artist pack. */
class ArtistPackDetailsView final : public AdvancedPopupMixin<ArtistPackItemBase>
{
public:
    ArtistPackDetailsView (LumenMainComponent&, ArtistPackInterface&);

    void paint (juce::Graphics&) override;
    void resized() override { layout.resized(); }

private:
    DetailsLayout layout { *this, closeButton, {} };
};
