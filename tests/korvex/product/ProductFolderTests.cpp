/*
 * Checks where the product keeps its files and that these places stay put. One helper compares the
 * getters with paths built from the base folders in use, and another fills files in a scratch
 * home. The getters are more than lookups: one copies an older folder when it is called, and
 * several keep their first answer even when the base folders change afterwards, so the order of
 * calls matters here. The service address is read from a text file beside the settings.
 */
#include "halden/juce_ext/Conversions.h"
#include "korvex/product/PluginProperties.h"
#include "korvex/product/ProductFolders.h"
#include "platform/Folders.h"
#include "platform/System.h"
#include "support/ScratchHome.h"

#include <gtest/gtest.h>

namespace
{
/** Each file and folder of the product, by its path under the base folders in use. */
void expectTheProductsPlaces()
{
    const auto base = platform::getBaseFolders();
    // A leaf may hold a folder as well, as in "Tones/TracerToneV2.wav"; make_preferred then gives
    // the whole path the system's own separators.
    const auto in = [] (const platform::Path& folder, const char* leaf)
    { return (folder / "Quillon" / "Korvex" / platform::toPath (leaf)).make_preferred(); };

    const std::pair<juce::File, platform::Path> places[] = {
        { getSettingsFile(), in (base.documents, "Settings.json") },
        { getServiceUrlFile(), in (base.documents, "lumen_service_url.txt") },
        { getTracerToneV2File(), in (base.documents, "Tones/TracerToneV2.wav") },
        { getUserPresetsFolder(), in (base.documents, "User Presets") },
        { getUserTracesFolder(), in (base.documents, "User Traces") },
        { getTracerModelsFolder(), in (base.documents, "Tracer Models") },
        { getTracerCompressorsFolder(), in (base.documents, "Tracer Compressors") },
        { getBanksFolder(), in (base.documents, "Banks") },
        { getUserContentFolder(), in (base.documents, "Content") },
        { getResourceArchivesFolder(), in (base.sharedApplicationData, "Resources") },
        { getDelayArchiveFile(), in (base.sharedApplicationData, "Resources/Delay.rsc") },
        { getReverbArchiveFile(), in (base.sharedApplicationData, "Resources/Reverb.rsc") },
        { getUserManualFile(), in (base.sharedApplicationData, "Manual/Quillon Korvex User Manual.pdf") },
        { getSharedContentFolder(), in (base.sharedApplicationData, "Content") },
        { getStoredLoginFile(), in (base.publicDocuments, ".lm") },
        { getDatabaseFile(), in (base.publicDocuments, ".dblm") },
        { getImageCacheFolder(), in (base.publicDocuments, "img_cache") },
    };

    for (const auto& [place, expected] : places)
        EXPECT_EQ (Halden::juce_ext::toPath (place), expected);
}

// create() also makes missing parent folders and succeeds on a file that exists, so this serves
// for a first write and for an overwrite. A failed ASSERT leaves just this helper; the calling
// test goes on.
void write (const juce::File& file, const juce::String& text)
{
    ASSERT_TRUE (file.create().wasOk());
    ASSERT_TRUE (file.replaceWithText (text));
}
} // namespace

TEST (ProductFolders, AreTheProductsOwnUnderEachBaseFolder)
{
#ifdef _WIN32
    // Where a scratch home replaces them, also the shell's own, whose paths hold the user's name in any letters. The
    // folders are kept from their first use, so a process of their own works them out.
    if (! support::isRunAgain())
    {
        // The process started here finds isRunAgain() true, skips this block and goes straight to
        // the check. The first process takes its verdict and then checks its own folders as well.
        EXPECT_TRUE (support::passesWhenRunAgain (std::nullopt));
    }
#endif

    expectTheProductsPlaces();
}

TEST (ProductFolders, CopiesTheOlderCompressorFolderOnceAndKeepsIt)
{
    const support::ScratchHome home;
    const auto older = getUserPresetsFolder().getSiblingFile ("Compressor Traces");
    // Asking for the folder while there is no older one must not create it.
    EXPECT_FALSE (getTracerCompressorsFolder().exists());

    write (older.getChildFile ("Studio/Opto.kxct"), "first");
    // The getter does the copying, so this call has to come after the older file is written and
    // before the copy is read.
    const auto copy = getTracerCompressorsFolder().getChildFile ("Studio/Opto.kxct");
    EXPECT_EQ (copy.loadFileAsString(), "first");

    // The copy is edited so that a second copying would show: the getter called next would put
    // "first" back in place of "edited". The older file has to keep its text throughout.
    write (copy, "edited");
    EXPECT_EQ (getTracerCompressorsFolder().getFileName(), "Tracer Compressors");
    EXPECT_EQ (copy.loadFileAsString(), "edited");
    EXPECT_EQ (older.getChildFile ("Studio/Opto.kxct").loadFileAsString(), "first");
}

TEST (ProductFolders, AreWorkedOutOnceAndKeptWhenTheBaseFoldersChangeLater)
{
    const support::ScratchHome home;
    // The order counts: the fifth entry, the resources folder, is picked out by its index further
    // down, and the later list is compared with this one pair by pair.
    const juce::File firstFiles[] { getSettingsFile(),      getUserPresetsFolder(),      getDelayArchiveFile(),
                                    getReverbArchiveFile(), getResourceArchivesFolder(), getDatabaseFile() };
    EXPECT_EQ (getDelayArchiveFile().getParentDirectory(), getResourceArchivesFolder());

    const support::ScratchFolder elsewhere;
    // Read before the change, because it is what gets put back at the end on Windows.
    const auto previous = platform::getBaseFolders();
    platform::setBaseFolders (
        platform::BaseFolders { elsewhere / "Documents", elsewhere / "Data", elsewhere / "Public" });

    const juce::File laterFiles[] { getSettingsFile(),      getUserPresetsFolder(),      getDelayArchiveFile(),
                                    getReverbArchiveFile(), getResourceArchivesFolder(), getDatabaseFile() };
    EXPECT_TRUE (std::ranges::equal (laterFiles, firstFiles));

    // The folder that the archives' loader and the GPU library are read from is the same kept one.
    EXPECT_EQ (platform::getResourcesFolder().make_preferred(), Halden::juce_ext::toPath (firstFiles[4]));

    // Where the scratch home replaced nothing, the system's folders come back.
    platform::setBaseFolders (platform::thisSystem == platform::System::windows ? std::optional (previous)
                                                                                : std::nullopt);
}

TEST (PluginProperties, TakesTheServiceAddressFromTheOverrideFile)
{
    const support::ScratchHome home;
    const auto overrideFile = getSettingsFile().getSiblingFile ("lumen_service_url.txt");

    // The line break at the end must not become part of the address.
    write (overrideFile, "http://127.0.0.1:8080\n");
    const auto exchange = PluginProperties().getExchangeConfiguration();
    EXPECT_EQ (exchange.baseAddress, "http://127.0.0.1:8080");
    EXPECT_EQ (exchange.productVersion, "3.1.2 2025.12");

    write (overrideFile, "not an address");
    // Text that is no address is refused. Which address is used in its place is left open here.
    EXPECT_NE (PluginProperties::getLumenServiceUrl(), "not an address");
}
