/*
 * Shows one picture, looked up once at construction, or a placeholder with a message when the
 * lookup gave nothing. Height and painting both go through limitWidth, so the space reserved
 * matches the picture drawn.
 */
#include "ui/markup/blocks/ImageBlock.h"

namespace
{
constexpr float placeholderHeight = 20.0f;
constexpr float messageInset = 5.0f;
constexpr float messageFontHeight = 14.0f;
const juce::Colour placeholderColour (0xff000000);
} // namespace

// The image is looked up by the parsed file name, so reference has to stay declared before image.
MarkupDisplay::ImageBlock::ImageBlock (const juce::String& line, FileSource* fileSource)
    : reference (parseImageReference (line)),
      image (fileSource != nullptr ? fileSource->getDrawable (reference.fileName) : nullptr)
{
    if (image == nullptr)
        message.append ((fileSource == nullptr ? "no file source. " : "") + reference.fileName + " not found.",
                        makeDefaultFont (messageFontHeight), placeholderColour);
}

float MarkupDisplay::ImageBlock::limitWidth (float width) const
{
    return reference.maximumWidth > 0 ? std::min (width, (float) reference.maximumWidth) : width;
}

float MarkupDisplay::ImageBlock::getHeightRequired (float width) const
{
    // A picture without a width would make the division below one by zero.
    if (image == nullptr || image->getDrawableBounds().getWidth() <= 0.0f)
        return placeholderHeight;

    const auto bounds = image->getDrawableBounds();
    // With a limit of 300, a 400 by 200 picture in a column of 600 needs 300 * 200 / 400 = 150
    // pixels.
    return limitWidth (width) * bounds.getHeight() / bounds.getWidth();
}

void MarkupDisplay::ImageBlock::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();

    if (image != nullptr)
    {
        image->drawWithin (g, area.withWidth (limitWidth (area.getWidth())), juce::RectanglePlacement::centred, 1.0f);
        return;
    }

    g.setColour (placeholderColour);
    g.drawRect (area);
    g.drawLine ({ area.getTopLeft(), area.getBottomRight() });
    g.drawLine ({ area.getTopRight(), area.getBottomLeft() });
    message.draw (g, area.reduced (messageInset));
}
