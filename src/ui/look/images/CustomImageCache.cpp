/*
 * Looks pictures and drawings up by name in the maps of one shared instance, and turns to the
 * resource loader only when a name is asked for the first time. Failures are stored as well, as an
 * invalid image or a null drawing, so a bad name is loaded and logged once per map. The pointers
 * handed out lead into the maps, whose entries stay where they are when others are added.
 */
#include "ui/look/images/CustomImageCache.h"

#include "halden/juce_ext/resources/ParallelResourceLoader.h"
#include "ui/look/Singleton.h"

namespace
{
constexpr auto resourceSet = ParallelResourceLoaderImpl::productArchiveName;

/** Tall enough to be cut into the frames of the longest film strip. */
juce::Image makePlaceholder()
{
    juce::Image image (juce::Image::ARGB, 64, 128, false);
    image.clear (image.getBounds(), juce::Colours::grey.withAlpha (0.25f));
    return image;
}

void logMissing (const std::string& name)
{
    juce::Logger::writeToLog ("Missing picture: " + juce::String (name));
}
} // namespace

CustomImageCache::CustomImageCache() : placeholder (makePlaceholder()) {}

CustomImageCache::~CustomImageCache() = default;

CustomImageCache* CustomImageCache::getInstance()
{
    return Halden::Singleton<CustomImageCache>::getInstance();
}

CachedResampledImage* CustomImageCache::getImage (const std::string& name)
{
    auto* image = findImage (name);
    return image != nullptr ? image : &getInstance()->placeholder;
}

CachedResampledImage* CustomImageCache::findImage (const std::string& name)
{
    auto& cache = *getInstance();
    auto entry = cache.images.find (name);

    if (entry == cache.images.end())
    {
        entry = cache.images.try_emplace (name, cache.loader->getImage (resourceSet, name)).first;

        // The invalid image stays in the map, so the next call finds it and skips both the loading
        // and the log line.
        if (! entry->second.isValid())
            logMissing (name);
    }

    return entry->second.isValid() ? &entry->second : nullptr;
}

const juce::Drawable* CustomImageCache::getDrawable (const std::string& name)
{
    auto& cache = *getInstance();
    // A null entry goes in before loading, so isNew is true just once for a name, whether or not a
    // drawing comes of it.
    const auto [entry, isNew] = cache.drawables.try_emplace (name);

    if (isNew)
    {
        const auto& data = cache.loader->getEntryData (resourceSet, name);

        if (! data.isEmpty())
            entry->second = juce::Drawable::createFromImageData (data.getData(), data.getSize());

        // Null here means that there was no data, or that JUCE could not make a drawing from it.
        if (entry->second == nullptr)
            logMissing (name);
    }

    return entry->second.get();
}

const juce::Drawable* CustomImageCache::getRecolouredDrawable (const std::string& name, juce::Colour colourToReplace,
                                                               juce::Colour replacement)
{
    const auto* original = getDrawable (name);

    if (original == nullptr)
        return nullptr;

    // Both colours are part of the key, so one icon can have many variants. A variant asked for
    // the first time appears here as null.
    auto& copy = getInstance()->recolouredDrawables[{ name, colourToReplace.getARGB(), replacement.getARGB() }];

    if (copy == nullptr)
    {
        copy = original->createCopy();
        // The change is made on the copy, because the original is shared with the callers of
        // getDrawable.
        copy->replaceColour (colourToReplace, replacement);
    }

    return copy.get();
}
