/*
 * Shows an author's picture as a circle above a name, with a mark after the name for some users.
 * The constructor fixes the texts and the mark, then sets the design size, which triggers the
 * first layout. Painting covers the picture and the highlight, while the name and the mark are
 * child components.
 */
#include "ui/exchange/profiles/ProfileCard.h"

#include "halden/juce_ext/Conversions.h"
#include "ui/exchange/common/DesignScale.h"
#include "ui/exchange/common/ExchangeTexts.h"
#include "ui/exchange/profiles/ProfileElements.h"
#include "ui/look/Drawing.h"

namespace
{
constexpr size_t maxNameBytes = 24;
constexpr int nameTop = 192, nameHeight = 17, checkMarkWidth = 16;
constexpr float pictureMarginProportion = 0.05f;

constexpr juce::uint8 highlightAlpha = 0x33;
constexpr float downBrightness = 0.1f, hoverBrightness = 0.15f;
constexpr float cornerSize = 8.0f;
} // namespace

ProfileCard::ProfileCard (LumenMainComponent& exchangeWindow, const LumenEntity& item, std::function<void()> onClicked)
    : UserImageHelperButton (exchangeWindow.manager, {}),
      window (exchangeWindow),
      nameLabel ({}, Halden::juce_ext::toJuceString (shortenText (item.userName, maxNameBytes))),
      checkMark (makeCheckMark (item.userCheckmark))
{
    onClick = std::move (onClicked);

    nameLabel.setColour (juce::Label::textColourId, getLumenWhiteColour());
    // With a mark the name is right-aligned, so that its end meets the mark wherever resized()
    // puts the label's right edge.
    nameLabel.setJustificationType (checkMark != nullptr ? juce::Justification::centredRight
                                                         : juce::Justification::centred);
    nameLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (nameLabel);
    // The mark may be null, which this call ignores.
    addAndMakeVisible (checkMark.get());

    setImageSource (item.image, item.imageUrl);
    setSize (designWidth, designHeight);
}

void ProfileCard::paintButton (juce::Graphics& g, bool isHighlighted, bool isDown)
{
    const auto width = (float) getWidth();
    // The picture takes a square as wide as the card, less 5 percent on each side: 190 leaves 171.
    drawRoundUserImage (g, juce::Rectangle (width, width).reduced (width * pictureMarginProportion),
                        profileBackgroundColour);

    if (isHighlighted || isDown)
    {
        const auto colour = getLumenDarkColour().withAlpha (highlightAlpha);
        Drawing::fillRounded (g, getLocalBounds(), colour.brighter (isDown ? downBrightness : hoverBrightness),
                              cornerSize);
    }
}

void ProfileCard::resized()
{
    const DesignScale scale (window.getScale());
    nameLabel.setFont (scale.bold (nameHeight));

    if (checkMark == nullptr)
        return scale.place (nameLabel, { 0, nameTop, designWidth, nameHeight });

    // The name ends where it and the mark after it stand about in the middle.
    const int textWidth = scale.toDesign ((int) getTextWidth (nameLabel.getFont(), nameLabel.getText()));
    // A name 100 wide ends at (190 + 100 - 8) / 2 = 141, and the mark ends at 157. The limit of
    // 174 below keeps the mark on the card when the name is long.
    const int nameRight = (designWidth + textWidth - checkMarkWidth / 2) / 2;
    scale.place (nameLabel, { 0, nameTop, std::min (nameRight, designWidth - checkMarkWidth), nameHeight });

    checkMark->setTransformToFit (nameLabel.getBounds().translated (scale.truncate (checkMarkWidth), 0).toFloat(),
                                  juce::RectanglePlacement::xRight | juce::RectanglePlacement::yMid);
}
