#pragma once

#include "ui/exchange/LumenMainComponent.h"
#include "ui/exchange/common/UserImageHelper.h"

/** The base of the tile and the popup of an artist pack: it holds the pack's picture, and follows its installation. */
class ArtistPackItemBase : public UserImageHelperButton, private juce::ChangeListener
{
public:
    ArtistPackItemBase (LumenMainComponent&, ArtistPackInterface&);
    ~ArtistPackItemBase() override;

    static void showDetailsView (LumenMainComponent&, ArtistPackInterface&);

    /** Opens an installed pack in the editor's browser, and offers to reload one that has failed. */
    static void openOrRepair (LumenMainComponent&, ArtistPackInterface&);

protected:
    virtual void packChanged() {}

    LumenMainComponent& window;
    ArtistPackInterface& pack;

private:
    void setCachedImage (const juce::Image&);
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
};
