#pragma once

#include "ui/look/images/CachedResampledImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <compare>
#include <string>

class ParallelResourceLoader;

/** The product's pictures and icons by their names in its resource archive. Each is loaded once and belongs to the
    cache, which lasts until JUCE shuts down. Message thread only. */
class CustomImageCache
{
public:
    CustomImageCache();
    ~CustomImageCache();

    static CustomImageCache* getInstance();

    /** Never null: a missing or unreadable picture gives a placeholder, and one line in the log. */
    static CachedResampledImage* getImage (const std::string& name);

    /** Null for a missing or unreadable picture. */
    static CachedResampledImage* findImage (const std::string& name);

    /** Null for a missing or unreadable drawing. */
    static const juce::Drawable* getDrawable (const std::string& name);
    static const juce::Drawable* getRecolouredDrawable (const std::string& name, juce::Colour colourToReplace,
                                                        juce::Colour replacement);

private:
    struct IconKey
    {
        std::string name;
        juce::uint32 colourToReplace, replacement;

        auto operator<=> (const IconKey&) const = default;
    };

    juce::SharedResourcePointer<ParallelResourceLoader> loader;
    CachedResampledImage placeholder;
    std::map<std::string, CachedResampledImage> images;
    std::map<std::string, std::unique_ptr<juce::Drawable>> drawables;
    std::map<IconKey, std::unique_ptr<juce::Drawable>> recolouredDrawables;
};
