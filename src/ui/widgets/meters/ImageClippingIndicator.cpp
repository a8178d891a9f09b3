/*
 * Latches a lamp when a level exceeds full scale and draws its image while latched. A click clears
 * this lamp and the lamps linked to it directly, but not their links in turn.
 */
#include "ui/widgets/meters/ImageClippingIndicator.h"

ImageClippingIndicator::ImageClippingIndicator (juce::Image litImage, const juce::String& name)
    : Component (name),
      image (std::move (litImage))
{
    jassert (image.isValid());
}

void ImageClippingIndicator::setLevel (float level)
{
    // Exactly 1 does not light the lamp, and a lower level does not clear it.
    if (level > 1.0f)
        setLatched (true);
}

void ImageClippingIndicator::link (ImageClippingIndicator& other)
{
    // Safe pointers turn null when a lamp is deleted, hence the check in mouseUp.
    linkedLamps.addIfNotAlreadyThere (&other);
    other.linkedLamps.addIfNotAlreadyThere (this);
}

void ImageClippingIndicator::mouseUp (const juce::MouseEvent&)
{
    setLatched (false);

    for (auto& lamp : linkedLamps)
        if (lamp != nullptr)
            lamp->setLatched (false);
}

void ImageClippingIndicator::paint (juce::Graphics& g)
{
    if (latched)
        g.drawImage (image, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

void ImageClippingIndicator::setLatched (bool shouldBeLatched)
{
    if (latched == shouldBeLatched)
        return;

    latched = shouldBeLatched;
    repaint();
}
