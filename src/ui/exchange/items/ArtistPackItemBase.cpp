/*
 * Ties a button to one artist pack, listening to the pack for as long as the button lives. A
 * change renews the picture, then lets the derived class update itself through packChanged, then
 * repaints. The static methods need no button and work on whichever pack they are given.
 */
#include "ui/exchange/items/ArtistPackItemBase.h"

#include "halden/juce_ext/Conversions.h"
#include "ui/exchange/common/ExchangeRequests.h"
#include "ui/exchange/items/ItemDetailsViews.h"

ArtistPackItemBase::ArtistPackItemBase (LumenMainComponent& exchangeWindow, ArtistPackInterface& shownPack)
    : UserImageHelperButton (exchangeWindow.manager, Halden::juce_ext::toJuceString (shownPack.getName())),
      window (exchangeWindow),
      pack (shownPack)
{
    setCachedImage (pack.getImage());
    pack.addChangeListener (this);
}

ArtistPackItemBase::~ArtistPackItemBase()
{
    // The pack has to outlive this item; without the removal it would go on calling a destroyed
    // listener.
    pack.removeChangeListener (this);
}

void ArtistPackItemBase::showDetailsView (LumenMainComponent& window, ArtistPackInterface& pack)
{
    window.showPopup (std::make_unique<ArtistPackDetailsView> (window, pack));
}

void ArtistPackItemBase::openOrRepair (LumenMainComponent& window, ArtistPackInterface& pack)
{
    // Holds references, so the window and the pack must still exist when the question is answered.
    const auto reload = [&window, &pack]
    {
        pack.startInstall();
        window.exitToPack (pack.getName());
    };

    const auto status = pack.getInstallStatus();

    // In other states, and for an installed pack without presets, a click does nothing.
    if (status == PackInstallStatus::failed)
        askYesOrNo (window, "Warning",
                    "An error has occurred when trying to load the selected Expansion Pack.\n"
                    "Do you want to try to reload it?",
                    reload);
    else if (status == PackInstallStatus::installed && pack.getNumPresets() > 0)
        window.exitToPack (pack.getName());
}

void ArtistPackItemBase::setCachedImage (const juce::Image& picture)
{
    // An invalid image leaves the previous picture in place.
    if (picture.isValid())
        image = std::make_unique<CachedResampledImage> (picture);
}

void ArtistPackItemBase::changeListenerCallback (juce::ChangeBroadcaster*)
{
    setCachedImage (pack.getImage());
    packChanged();
    repaint();
}
