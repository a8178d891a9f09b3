/*
 * Builds the product's file and folder paths in two steps: a helper joins a leaf to one of the
 * system's base folders, and toFile turns the result into a juce::File. The functions keep the
 * joined path in a local static and make the juce::File anew at each call.
 */
#include "korvex/product/ProductFolders.h"

#include "korvex/product/ProgramTypes.h"
#include "platform/Folders.h"

#include <mutex>

namespace
{
juce::File toFile (platform::Path path)
{
    // An unknown base folder leaves a relative path such as Quillon/Korvex/Settings.json, which
    // must not reach juce::File, as that expects absolute paths. The path is taken by value
    // because make_preferred changes it in place: on Windows it turns the slashes of a leaf like
    // Tones/TracerToneV1.wav into backslashes.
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
    static const auto kept = inDocuments ("Settings.json");
    return toFile (kept);
}

juce::File getServiceUrlFile()
{
    static const auto kept = inDocuments ("lumen_service_url.txt");
    return toFile (kept);
}

juce::File getAccountFile()
{
    static const auto kept = inDocuments (".account");
    return toFile (kept);
}

juce::File getTracerToneV1File()
{
    static const auto kept = inDocuments ("Tones/TracerToneV1.wav");
    return toFile (kept);
}

juce::File getTracerToneV2File()
{
    static const auto kept = inDocuments ("Tones/TracerToneV2.wav");
    return toFile (kept);
}

juce::File getUserPresetsFolder()
{
    // The name comes from the program type table, so that this path and findProgramTypeByFolder
    // agree on it.
    static const auto kept = inDocuments (getProgramTypeEntry (ProgramType::userPreset).folderName);
    return toFile (kept);
}

juce::File getUserTracesFolder()
{
    static const auto kept = inDocuments (getProgramTypeEntry (ProgramType::userTrace).folderName);
    return toFile (kept);
}

juce::File getTracerModelsFolder()
{
    static const auto kept = inDocuments (getProgramTypeEntry (ProgramType::tracerModel).folderName);
    return toFile (kept);
}

juce::File getBanksFolder()
{
    static const auto kept = inDocuments ("Banks");
    return toFile (kept);
}

juce::File getUserContentFolder()
{
    static const auto kept = inDocuments ("Content");
    return toFile (kept);
}

juce::File getUserManualFile()
{
    static const auto kept = inSharedData ("Manual/Quillon Korvex User Manual.pdf");
    return toFile (kept);
}

juce::File getSharedContentFolder()
{
    static const auto kept = inSharedData ("Content");
    return toFile (kept);
}

juce::File getDelayArchiveFile()
{
    static const auto kept = inResources ("Delay.rsc");
    return toFile (kept);
}

juce::File getReverbArchiveFile()
{
    static const auto kept = inResources ("Reverb.rsc");
    return toFile (kept);
}

juce::File getStoredLoginFile()
{
    static const auto kept = inPublicDocuments (".lm");
    return toFile (kept);
}

juce::File getDatabaseFile()
{
    static const auto kept = inPublicDocuments (".dblm");
    return toFile (kept);
}

juce::File getImageCacheFolder()
{
    static const auto kept = inPublicDocuments ("img_cache");
    return toFile (kept);
}

// The two paths are kept, but the folders are looked at in each call. If the current folder is
// deleted while the process runs, the next call copies the older one again.
juce::File getTracerCompressorsFolder()
{
    static const auto keptCurrent = inDocuments (getProgramTypeEntry (ProgramType::compressorTrace).folderName);
    static const auto keptLegacy = inDocuments ("Compressor Traces");

    const auto current = toFile (keptCurrent);
    const auto legacy = toFile (keptLegacy);

    // Keeps a second caller from reading a copy that is half made.
    static std::mutex copying;
    // Taken before the check and not just for the copy: a caller that waited here then finds the
    // finished folder and does not copy it a second time.
    const std::scoped_lock lock (copying);

    // Anything that already has the current name stops the copy, even an empty folder, so older
    // traces are not mixed into newer ones.
    if (legacy.isDirectory() && ! current.exists())
        legacy.copyDirectoryTo (current);

    return current;
}

// Asked for at each call, unlike the two archive files above, which keep the folder of their first
// call.
juce::File getResourceArchivesFolder()
{
    return toFile (platform::getResourcesFolder());
}
