#include "ui/exchange/items/TileFace.h"

#include "ui/look/ExchangeColours.h"

namespace
{
// Inside a tile, the design units are half as long as the window's.
constexpr int designWidth = 880;
constexpr float inset = 12.0f;
constexpr float cornerProportion = 0.015f;
constexpr float hoverBrightness = 0.02f;

constexpr float pictureMargin = 21.0f, pictureSize = 83.0f;
constexpr juce::uint32 pictureOutlineColour = 0xbfffffff;

constexpr int textLeft = 115, textHeight = 32;
constexpr int titleTop = 17, authorTop = 62, detailTop = 107;
constexpr float textFontHeight = 30.0f;
constexpr int labelBorderPixels = 10, authorSlack = 30;

constexpr int firstWidgetLeft = 774, widgetPitch = 72, widgetTop = 38, widgetSize = 60;
constexpr int captionHeight = 43, captionDrop = 50;
constexpr float captionFontHeight = 26.5f;
} // namespace

TileFace::TileFace (UserImageHelperButton& owner, juce::Label& titleLabel, juce::Label& authorLabel,
                    juce::Label& detailLabel, std::function<void()> showAuthor)
    : tile (owner),
      title (titleLabel),
      author (authorLabel),
      detail (detailLabel)
{
    title.setColour (juce::Label::textColourId, getLumenWhiteColour());
    author.setColour (juce::Label::textColourId, getLumenLabelColour());
    detail.setColour (juce::Label::textColourId, getLumenLabelColour());

    for (auto* label : { &title, &author, &detail })
    {
        label->setInterceptsMouseClicks (false, false);
        tile.addAndMakeVisible (label);
    }

    tileMouse.onHover = [this] (bool) { tile.repaint(); };
    tile.addMouseListener (&tileMouse, true);

    if (showAuthor)
        linkToAuthor (std::move (showAuthor));
}

void TileFace::linkToAuthor (std::function<void()> showAuthor)
{
    authorMouse.onHover = pictureMouse.onHover = [this] (bool isOver)
    { author.setColour (juce::Label::textColourId, isOver ? getLumenLabelHoverColour() : getLumenLabelColour()); };
    authorMouse.onRelease = pictureButton.onClick = std::move (showAuthor);

    author.setInterceptsMouseClicks (true, false);
    author.addMouseListener (&authorMouse, false);
    pictureButton.addMouseListener (&pictureMouse, false);
    tile.addAndMakeVisible (pictureButton);
}

TileFace::~TileFace()
{
    tile.removeMouseListener (&tileMouse);
    author.removeMouseListener (&authorMouse);
    pictureButton.removeMouseListener (&pictureMouse);
}

DesignScale TileFace::getScale() const
{
    return { tile, designWidth };
}

juce::Rectangle<float> TileFace::getPlate() const
{
    return tile.getLocalBounds().toFloat().reduced (getScale() (inset));
}

juce::Rectangle<float> TileFace::getPictureArea() const
{
    const auto scale = getScale();
    const auto plate = getPlate();
    const float side = scale (pictureSize);
    return { plate.getX() + scale (pictureMargin), plate.getCentreY() - side / 2, side, side };
}

void TileFace::paint (juce::Graphics& g) const
{
    const auto plate = getPlate();
    g.setColour (getLumenDarkColour().brighter (tile.isMouseOver (true) ? hoverBrightness : 0.0f));
    g.fillRoundedRectangle (plate, cornerProportion * plate.getWidth());

    tile.drawRoundUserImage (g, getPictureArea(),
                             pictureButton.isVisible() ? juce::Colour (pictureOutlineColour)
                                                       : juce::Colours::transparentBlack);
}

void TileFace::place (juce::Component& child, juce::Rectangle<int> area) const
{
    child.setBounds (getScale() (area).getSmallestIntegerContainer() + getPlate().getTopLeft().toInt());
}

void TileFace::placeWidget (juce::Component& widget, int slot) const
{
    place (widget, { firstWidgetLeft - slot * widgetPitch, widgetTop, widgetSize, widgetSize });
}

void TileFace::placeCaption (juce::Label& caption, const juce::Component& widgetAbove, int captionWidth) const
{
    const auto scale = getScale();
    caption.setFont (scale.regular (captionFontHeight));
    caption.setJustificationType (juce::Justification::centred);
    caption.setColour (juce::Label::textColourId, getLumenWhiteColour());
    caption.setInterceptsMouseClicks (false, false);
    caption.setSize (scale.truncate (captionWidth), scale.truncate (captionHeight));
    caption.setCentrePosition (widgetAbove.getBounds().getCentre().translated (0, scale.truncate (captionDrop)));
}

void TileFace::placePictureAndText (int numWidgets)
{
    placePictureAndTextOfWidth (firstWidgetLeft - widgetPitch * (numWidgets - 1) - textLeft);
}

void TileFace::placePictureAndTextOfWidth (int textWidth)
{
    const auto scale = getScale();
    const auto row = juce::Rectangle<int> (textLeft, (int) getPlate().getY(), textWidth, textHeight);

    title.setFont (scale.bold (textFontHeight));
    author.setFont (scale.regular (textFontHeight));
    detail.setFont (scale.regular (textFontHeight));

    place (title, row.translated (0, titleTop));
    place (author, row.translated (0, authorTop));
    place (detail, row.translated (0, detailTop));

    // Only the name itself is a link.
    if (pictureButton.isVisible())
        narrowToItsText (author);

    pictureButton.setBounds (getPictureArea().toNearestInt());
}

void TileFace::narrowToItsText (juce::Label& row) const
{
    const int textWidth = (int) getTextWidth (row.getFont(), row.getText()) + labelBorderPixels;
    row.setSize (std::min (row.getWidth(), textWidth) + getScale().truncate (authorSlack), row.getHeight());
}
