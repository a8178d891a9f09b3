#pragma once

#include "ui/exchange/items/ArtistPackItemBase.h"
#include "ui/exchange/items/LumenItem.h"

/** The tile of an artist pack. A click opens the pack in the editor's browser. */
class ArtistPackItemV2 final : public ArtistPackItemBase
{
public:
    ArtistPackItemV2 (LumenMainComponent&, ArtistPackInterface&);

    void paint (juce::Graphics& g) override { face.paint (g); }
    void resized() override;

private:
    void packChanged() override;

    juce::Label nameLabel, artistLabel, subtitleLabel, presetsLabel { "Presets" };
    const std::unique_ptr<ExchangeWidget> folderWidget = makeFolderWidget();
    juce::ProgressBar installProgress { pack.getProgress() };
    TileFace face;
};

Tiles makePackTiles (const std::vector<ArtistPackInterface*>& packs, LumenMainComponent&);
