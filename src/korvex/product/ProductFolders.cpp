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

platform::Path inProductFolder (const platform::Path& base, std::string_view leaf)
{
    return base / "Quillon" / "Korvex" / platform::toPath (leaf);
}

platform::Path inDocuments (std::string_view leaf)
{
    return inProductFolder (platform::getBaseFolders().documents, leaf);
}

platform::Path inSharedData (std::string_view leaf)
{
    return inProductFolder (platform::getBaseFolders().sharedApplicationData, leaf);
}

platform::Path inPublicDocuments (std::string_view leaf)
{
    return inProductFolder (platform::getBaseFolders().publicDocuments, leaf);
}

/** Joined to the archives folder as it is at the first call. */
platform::Path inResources (const char* name)
{
    return platform::getResourcesFolder() / name;
}
} // namespace

// Each path is worked out on its first use, and then kept.

juce::File getSettingsFile()
{
    static platform::KeptPath kept ([] { return inDocuments ("Settings.json"); });
    return toFile (kept.get());
}

juce::File getServiceUrlFile()
{
    static platform::KeptPath kept ([] { return inDocuments ("lumen_service_url.txt"); });
    return toFile (kept.get());
}

juce::File getAccountFile()
{
    static platform::KeptPath kept ([] { return inDocuments (".account"); });
    return toFile (kept.get());
}

juce::File getTracerToneV1File()
{
    static platform::KeptPath kept ([] { return inDocuments ("Tones/TracerToneV1.wav"); });
    return toFile (kept.get());
}

juce::File getTracerToneV2File()
{
    static platform::KeptPath kept ([] { return inDocuments ("Tones/TracerToneV2.wav"); });
    return toFile (kept.get());
}

juce::File getUserPresetsFolder()
{
    static platform::KeptPath kept ([]
                                    { return inDocuments (getProgramTypeEntry (ProgramType::userPreset).folderName); });
    return toFile (kept.get());
}

juce::File getUserTracesFolder()
{
    static platform::KeptPath kept ([]
                                    { return inDocuments (getProgramTypeEntry (ProgramType::userTrace).folderName); });
    return toFile (kept.get());
}

juce::File getTracerModelsFolder()
{
    static platform::KeptPath kept (
        [] { return inDocuments (getProgramTypeEntry (ProgramType::tracerModel).folderName); });
    return toFile (kept.get());
}

juce::File getBanksFolder()
{
    static platform::KeptPath kept ([] { return inDocuments ("Banks"); });
    return toFile (kept.get());
}

juce::File getUserContentFolder()
{
    static platform::KeptPath kept ([] { return inDocuments ("Content"); });
    return toFile (kept.get());
}

juce::File getUserManualFile()
{
    static platform::KeptPath kept ([] { return inSharedData ("Manual/Quillon Korvex User Manual.pdf"); });
    return toFile (kept.get());
}

juce::File getSharedContentFolder()
{
    static platform::KeptPath kept ([] { return inSharedData ("Content"); });
    return toFile (kept.get());
}

juce::File getDelayArchiveFile()
{
    static platform::KeptPath kept ([] { return inResources ("Delay.rsc"); });
    return toFile (kept.get());
}

juce::File getReverbArchiveFile()
{
    static platform::KeptPath kept ([] { return inResources ("Reverb.rsc"); });
    return toFile (kept.get());
}

juce::File getStoredLoginFile()
{
    static platform::KeptPath kept ([] { return inPublicDocuments (".lm"); });
    return toFile (kept.get());
}

juce::File getDatabaseFile()
{
    static platform::KeptPath kept ([] { return inPublicDocuments (".dblm"); });
    return toFile (kept.get());
}

juce::File getImageCacheFolder()
{
    static platform::KeptPath kept ([] { return inPublicDocuments ("img_cache"); });
    return toFile (kept.get());
}

juce::File getTracerCompressorsFolder()
{
    static platform::KeptPath keptCurrent (
        [] { return inDocuments (getProgramTypeEntry (ProgramType::compressorTrace).folderName); });
    static platform::KeptPath keptLegacy ([] { return inDocuments ("Compressor Traces"); });

    const auto current = toFile (keptCurrent.get());
    const auto legacy = toFile (keptLegacy.get());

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
