#include "korvex/product/ProductFolders.h"

#include "korvex/product/ProgramTypes.h"
#include "platform/Folders.h"

#include <mutex>

namespace
{
juce::File toFile (platform::Path path)
{
    return path.is_absolute() ? juce::File (juce::String (platform::toUtf8 (path.make_preferred()))) : juce::File();
}

juce::File inProductFolder (const platform::Path& base, std::string_view leaf)
{
    return toFile (base / "Quillon" / "Korvex" / platform::toPath (leaf));
}

juce::File inDocuments (std::string_view leaf)
{
    return inProductFolder (platform::getBaseFolders().documents, leaf);
}

juce::File inSharedData (std::string_view leaf)
{
    return inProductFolder (platform::getBaseFolders().sharedApplicationData, leaf);
}

juce::File inPublicDocuments (std::string_view leaf)
{
    return inProductFolder (platform::getBaseFolders().publicDocuments, leaf);
}

juce::File inResources (const char* name)
{
    const auto folder = getResourceArchivesFolder();
    return folder != juce::File() ? folder.getChildFile (name) : folder;
}
} // namespace

juce::File getSettingsFile()
{
    return inDocuments ("Settings.json");
}

juce::File getServiceUrlFile()
{
    return inDocuments ("lumen_service_url.txt");
}

juce::File getAccountFile()
{
    return inDocuments (".account");
}

juce::File getTracerToneV1File()
{
    return inDocuments ("Tones/TracerToneV1.wav");
}

juce::File getTracerToneV2File()
{
    return inDocuments ("Tones/TracerToneV2.wav");
}

juce::File getUserPresetsFolder()
{
    return inDocuments (getProgramTypeEntry (ProgramType::userPreset).folderName);
}

juce::File getUserTracesFolder()
{
    return inDocuments (getProgramTypeEntry (ProgramType::userTrace).folderName);
}

juce::File getTracerModelsFolder()
{
    return inDocuments (getProgramTypeEntry (ProgramType::tracerModel).folderName);
}

juce::File getBanksFolder()
{
    return inDocuments ("Banks");
}

juce::File getUserContentFolder()
{
    return inDocuments ("Content");
}

juce::File getUserManualFile()
{
    return inSharedData ("Manual/Quillon Korvex User Manual.pdf");
}

juce::File getSharedContentFolder()
{
    return inSharedData ("Content");
}

juce::File getDelayArchiveFile()
{
    return inResources ("Delay.rsc");
}

juce::File getReverbArchiveFile()
{
    return inResources ("Reverb.rsc");
}

juce::File getStoredLoginFile()
{
    return inPublicDocuments (".lm");
}

juce::File getDatabaseFile()
{
    return inPublicDocuments (".dblm");
}

juce::File getImageCacheFolder()
{
    return inPublicDocuments ("img_cache");
}

juce::File getTracerCompressorsFolder()
{
    const auto current = inDocuments (getProgramTypeEntry (ProgramType::compressorTrace).folderName);
    const auto legacy = inDocuments ("Compressor Traces");

    // Keeps a second caller from reading a copy that is half made.
    static std::mutex copying;
    const std::scoped_lock lock (copying);

    if (legacy.isDirectory() && ! current.exists())
        legacy.copyDirectoryTo (current);

    return current;
}

juce::File getResourceArchivesFolder()
{
    return toFile (platform::getResourcesFolder());
}
