/*
 * Forms the tile of an artist pack out of labels, a folder widget and a progress bar, arranged by
 * a TileFace. The texts are not kept up to date one by one: packChanged reads them all from the
 * pack again, once at construction and then at each change the base class reports, and lays the
 * tile out anew.
 */
#include "ui/exchange/items/ArtistPackItemV2.h"

#include "halden/juce_ext/Conversions.h"

using Halden::juce_ext::toJuceString;

namespace
{
// The text rows keep their full width, under the folder widget too.
constexpr int presetsCaptionWidth = 135, textWidth = 803;
} // namespace

ArtistPackItemV2::ArtistPackItemV2 (LumenMainComponent& exchangeWindow, ArtistPackInterface& shownPack)
    : ArtistPackItemBase (exchangeWindow, shownPack),
      face (*this, nameLabel, artistLabel, subtitleLabel, [this] { window.showUserProfile (pack.getArtistName()); })
{
    onClick = [this] { openOrRepair (window, pack); };
    folderWidget->onClick = [this] { showDetailsView (window, pack); };
    installProgress.setPercentageDisplay (false);

    addAndMakeVisible (*folderWidget);
    addAndMakeVisible (presetsLabel);
    addChildComponent (installProgress);
    // A virtual call from the base constructor would not reach this override, so the first fill
    // happens here.
    packChanged();
}

void ArtistPackItemV2::packChanged()
{
    nameLabel.setText (toJuceString (pack.getName()), juce::dontSendNotification);
    artistLabel.setText (toJuceString (pack.getArtistName()), juce::dontSendNotification);
    subtitleLabel.setText (toJuceString (pack.getSubtitle()), juce::dontSendNotification);
    presetsLabel.setText (juce::String (pack.getNumPresets()), juce::dontSendNotification);
    // The bar exists all the time but shows only while the installation runs.
    installProgress.setVisible (pack.getInstallStatus() == PackInstallStatus::installing);
    resized();
}

void ArtistPackItemV2::resized()
{
    face.placeWidget (*folderWidget, 0);
    face.placeCaption (presetsLabel, *folderWidget, presetsCaptionWidth);
    face.placeWidget (installProgress, 1);
    face.placePictureAndTextOfWidth (textWidth);

    // Only a bar that is exactly square is drawn as a circle.
    installProgress.setSize (installProgress.getHeight(), installProgress.getHeight());
}

Tiles makePackTiles (const std::vector<ArtistPackInterface*>& packs, LumenMainComponent& window)
{
    Tiles tiles;

    // The pointers must not be null, and the packs have to outlive the tiles, which keep
    // references to them.
    for (auto* pack : packs)
        tiles.push_back (std::make_unique<ArtistPackItemV2> (window, *pack));

    return tiles;
}
