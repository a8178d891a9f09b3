/*
 * Gets a picture from the profile image cache and draws it clipped to a circle or a rounded frame,
 * with an icon in its place while there is none. Setting a source asks the cache at once and
 * passes this object along as listener. When the cache later announces the same key, the picture
 * is taken in a second request and the subclass is told. A picture chosen by the user bypasses the
 * cache and cancels the wait.
 */
#include "ui/exchange/common/UserImageHelper.h"

#include "ui/look/images/CustomImageCache.h"

namespace
{
constexpr juce::uint32 backdropColour = 0xff222222;
constexpr float outlineThickness = 0.75f;
constexpr float roundPlaceholderProportion = 52.0f / 101.0f;
constexpr float cornerProportion = 21.0f / 601.0f;
} // namespace

UserImageHelperBase::~UserImageHelperBase()
{
    manager.profileImageCache->removeActionListener (this);
}

void UserImageHelperBase::setImageSource (const std::string& key, const std::string& address)
{
    if (key.empty() || address.empty())
        return;

    imageKey = key;
    imageAddress = address;
    // A picture that is found right away is set without a call to imageChanged.
    takeImageFromCache();
}

void UserImageHelperBase::actionListenerCallback (const juce::String& message)
{
    // The cache announces other pictures too, so a message counts only if it carries the key that
    // is awaited now.
    if (message.toStdString() != imageKey)
        return;

    takeImageFromCache();
    imageChanged();
    manager.profileImageCache->removeActionListener (this);
}

std::unique_ptr<CachedResampledImage> UserImageHelperBase::replaceImage (std::unique_ptr<CachedResampledImage> chosen)
{
    // Without a key, the late arrival of the earlier picture no longer matches and cannot replace
    // the chosen one.
    imageKey.clear();
    std::swap (image, chosen);
    imageChanged();
    return chosen;
}

void UserImageHelperBase::takeImageFromCache()
{
    // When the cache has nothing yet, the image so far is left as it is.
    if (const auto* found =
            manager.profileImageCache->getImage (imageKey, imageAddress, this, manager.getImageCacheFolder()))
        image = std::make_unique<CachedResampledImage> (*found);
}

void UserImageHelperBase::drawRoundUserImage (juce::Graphics& g, juce::Rectangle<float> bounds,
                                              juce::Colour outlineColour) const
{
    juce::Path circle;
    circle.addEllipse (bounds);
    drawClipped (g, circle, bounds, roundPlaceholderProportion);

    // Drawn after the clip is undone, as the outer half of the line lies outside the circle.
    g.setColour (outlineColour);
    g.drawEllipse (bounds, outlineThickness);
}

void UserImageHelperBase::drawFittedRoundedImage (juce::Graphics& g, juce::Rectangle<float> bounds) const
{
    auto area = bounds;

    if (hasImage())
    {
        // The longer side fills the bounds: 400 by 200 in a square of 100 becomes 100 by 50,
        // centred. Proportions are kept only if the bounds are square, because each side is scaled
        // by its own bound.
        const auto width = (float) image->getWidth(), height = (float) image->getHeight();
        const auto longerSide = std::max (width, height);
        area = bounds.withSizeKeepingCentre (bounds.getWidth() * width / longerSide,
                                             bounds.getHeight() * height / longerSide);
    }

    juce::Path frame;
    // The radius depends on the bounds and not on the fitted area, so wide and tall pictures get
    // the same corners.
    frame.addRoundedRectangle (area, bounds.getWidth() * cornerProportion);
    drawClipped (g, frame, area, 1.0f);
}

void UserImageHelperBase::drawClipped (juce::Graphics& g, const juce::Path& outline, juce::Rectangle<float> area,
                                       float placeholderProportion) const
{
    const juce::Graphics::ScopedSaveState savedState (g);
    g.reduceClipRegion (outline);
    g.fillAll (juce::Colour (backdropColour));
    // Images are drawn with the current opacity, so one left over from the caller's last colour is
    // overridden.
    g.setOpacity (1.0f);

    if (hasImage())
    {
        image->drawWhole (g, area.toNearestInt());
    }
    else if (const auto* placeholder = CustomImageCache::getDrawable ("Artist Pack Icon.svg"))
    {
        const auto iconArea = area.withSizeKeepingCentre (area.getWidth() * placeholderProportion,
                                                          area.getHeight() * placeholderProportion);
        placeholder->drawWithin (g, iconArea, juce::RectanglePlacement::centred, 1.0f);
    }
}
