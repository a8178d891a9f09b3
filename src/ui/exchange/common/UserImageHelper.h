#pragma once

#include "lumen/LumenManager.h"
#include "ui/look/images/CachedResampledImage.h"

/** The picture of a user, an item or a pack: fetched through the ProfileImageCache, and drawn as a placeholder until
    it has arrived. The manager must outlive it. */
class UserImageHelperBase : public juce::ActionListener
{
public:
    explicit UserImageHelperBase (LumenManager& exchangeManager) : manager (exchangeManager) {}
    ~UserImageHelperBase() override;

    /** The picture so far stays until the new one is there. An empty key or address asks for nothing. */
    void setImageSource (const std::string& key, const std::string& address);

    void drawRoundUserImage (juce::Graphics&, juce::Rectangle<float> bounds, juce::Colour outlineColour) const;

    /** Keeps the picture's proportions. */
    void drawFittedRoundedImage (juce::Graphics&, juce::Rectangle<float> bounds) const;

    /** The cache announces a finished download by its key. */
    void actionListenerCallback (const juce::String& message) override;

protected:
    /** Called when a picture has arrived after setImageSource has returned. */
    virtual void imageChanged() = 0;

    /** Shows a picture of the user's own choice, in place of one that may still be on its way. Gives the old one. */
    std::unique_ptr<CachedResampledImage> replaceImage (std::unique_ptr<CachedResampledImage> chosen);

    bool hasImage() const { return image != nullptr && image->isValid(); }

    LumenManager& manager;
    std::unique_ptr<CachedResampledImage> image;

private:
    void takeImageFromCache();
    void drawClipped (juce::Graphics&, const juce::Path& outline, juce::Rectangle<float> area,
                      float placeholderProportion) const;

    std::string imageKey, imageAddress;
};

template <typename ComponentType>
class UserImageHelper : public UserImageHelperBase, public ComponentType
{
public:
    UserImageHelper (LumenManager& exchangeManager, const juce::String& name)
        : UserImageHelperBase (exchangeManager),
          ComponentType (name)
    {
    }

protected:
    void imageChanged() override { this->repaint(); }
};

/** The base of the tiles, cards and pages that show a picture. It draws nothing by itself. */
class UserImageHelperButton : public UserImageHelper<juce::Button>
{
public:
    using UserImageHelper::UserImageHelper;

    void paintButton (juce::Graphics&, bool, bool) override {}
};
