#pragma once

#include <juce_core/juce_core.h>

#include <string>

// Where the product keeps its files. None of these creates anything. Each is worked out from platform::getBaseFolders
// on its first call and then kept, and is empty where the system does not know the base folder.

// In the user's Documents.
juce::File getSettingsFile();
juce::File getServiceUrlFile();
juce::File getAccountFile();
juce::File getTracerToneV1File();
juce::File getTracerToneV2File();
juce::File getUserPresetsFolder();
juce::File getUserTracesFolder();
juce::File getTracerModelsFolder();
juce::File getBanksFolder();
juce::File getUserContentFolder();

/** The one exception: while the folder does not exist, an older "Compressor Traces" folder is copied to it. */
juce::File getTracerCompressorsFolder();

// In the shared application data.
juce::File getUserManualFile();
juce::File getSharedContentFolder();
juce::File getDelayArchiveFile();
juce::File getReverbArchiveFile();

/** A debug build that runs in a folder named "build" prefers the "ResourceArchives" that it finds there. */
juce::File getResourceArchivesFolder();

// In the public Documents.
juce::File getStoredLoginFile();
juce::File getDatabaseFile();
juce::File getImageCacheFolder();

// Without the dot.
inline std::string getUserPresetExtension()
{
    return "kxup";
}
inline std::string getUserTraceExtension()
{
    return "kxut";
}
inline std::string getCompressorTraceExtension()
{
    return "kxct";
}
inline std::string getTracerModelExtension()
{
    return "kxcm";
}
inline std::string getProfilePackExtension()
{
    return "kxjs";
}
inline std::string getResourceArchiveExtension()
{
    return "rsc";
}
