/*
 * Writes zip archives built in memory to the resources folder of a scratch home and reads them
 * back through the resource loader, from several threads at once and with a falsified entry size.
 * A test must install its archive before it asks a loader for it. The last test needs no files: it
 * creates and destroys worker pools in quick succession.
 */
#include "halden/juce_ext/Conversions.h"
#include "halden/juce_ext/resources/ParallelResourceLoader.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "support/ScratchHome.h"

#include <gtest/gtest.h>

#include <future>

namespace
{
std::string makeZip (const std::map<std::string, juce::MemoryBlock>& entries)
{
    juce::ZipFile::Builder builder;

    // The builder owns the streams, but they only refer to the bytes, so the entries must outlive
    // writeToStream.
    for (const auto& [name, bytes] : entries)
        builder.addEntry (new juce::MemoryInputStream (bytes, false), 1, name, {});

    juce::MemoryOutputStream zip;
    builder.writeToStream (zip, nullptr);
    return { static_cast<const char*> (zip.getData()), zip.getDataSize() };
}

/** The archives that a test installs replace the built ones in a clean home, which gets those back afterwards. */
class ResourceLoader : public testing::Test
{
protected:
    // A failed ASSERT returns from this function only; the test is marked as failed but runs on.
    static void install (const std::string& fileName, const std::string& bytes)
    {
        ASSERT_TRUE (platform::createFolder (platform::getResourcesFolder()));
        ASSERT_TRUE (platform::replaceFile (platform::getResourcesFolder() / fileName, bytes));
    }

    const support::ScratchHome home;
};
} // namespace

TEST_F (ResourceLoader, GivesEveryThreadTheSameEntriesAndImages)
{
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream (juce::Image (juce::Image::ARGB, 7, 5, true), png);
    // 9 MiB of zeros with 42 as the last byte: a read that stops short into a zeroed buffer would
    // otherwise compare equal.
    juce::MemoryBlock recording (9 << 20, true);
    recording[recording.getSize() - 1] = 42;
    install ("Korvex.rsc", makeZip ({ { "Knob.PNG", png.getMemoryBlock() }, { "Hiss.wav", recording } }));

    const auto loader = ParallelResourceLoaderImpl::getInstance();

    const auto check = [&]
    {
        EXPECT_EQ (loader->getImage ("Korvex", "Knob.PNG").getWidth(), 7);
        EXPECT_TRUE (loader->getEntryData ("Korvex", "Hiss.wav") == recording);
    };

    // The threads are joined when the scope ends, so the lookups below run alongside them. Being
    // declared last, they end before the loader, the recording and the lambda go.
    const std::jthread first (check), second (check);

    // Through the loader, an entry that is no image, a name in another case and an absent archive
    // all give empty results; only asking the archive itself for an absent entry throws.
    EXPECT_TRUE (loader->getImage ("Korvex", "Hiss.wav").isNull());
    EXPECT_TRUE (loader->getImage ("Korvex", "knob.png").isNull());
    EXPECT_TRUE (loader->getEntryData ("Missing", "Hiss.wav").isEmpty());
    EXPECT_THROW (loader->getArchive ("Korvex").getEntryData ("Missing"), std::out_of_range);
}

TEST_F (ResourceLoader, AnEntryWhoseDeclaredSizeLiesIsEmpty)
{
    // In a zip's central directory record the uncompressed size takes bytes 24 to 27, lowest byte
    // first. With 3 real bytes, 0x20 on top declares 536,870,915, and 0xff makes the size negative
    // as a signed 32-bit number.
    constexpr size_t topByteOfSize = 27;

    for (const char topByte : { '\x20', '\xff' })
    {
        auto zip = makeZip ({ { "Text", juce::MemoryBlock ("abc", 3) } });
        zip[zip.find ("PK\x01\x02") + topByteOfSize] = topByte;
        install ("Korvex.rsc", zip);

        // A loader made for this round cannot still hold the archive of the round before.
        EXPECT_TRUE (ParallelResourceLoader().getEntryData ("Korvex", "Text").isEmpty());
    }
}

TEST (WorkerPool, RunsItsTasksAndStopsEachTimeItIsDestroyed)
{
    // Each loader of a process that loads and unloads the plug-in makes and destroys a pool; a wake-up that a worker
    // misses leaves that destruction waiting for ever.
    for (int round = 0; round < 300; ++round)
    {
        // Declared before the pool and so destroyed after it: the worker may still be inside
        // set_value when the future becomes ready.
        std::promise<void> ran;
        Halden::juce_ext::WorkerPool pool;
        pool.add ([&ran] { ran.set_value(); });
        ASSERT_EQ (ran.get_future().wait_for (std::chrono::seconds (30)), std::future_status::ready) << round;
    }
}
