/*
 * Exercises the life of an expansion pack: metadata in a content folder, download, checksum and
 * archive checks, the listing of its presets, and replacement by newer versions. The fixture keeps
 * the pack's files in memory and derives both the metadata and the served archive from them, so a
 * test breaks one side to provoke a failure. A test usually calls start() to build a manager from
 * the metadata, then serve() to offer a download, then settle() to wait for the result. Tests that
 * call writePackFiles() put the files on disk first and need no download.
 */
#include "exchange-standin/http/HttpServer.h"
#include "korvex/presets/FileNames.h"
#include "korvex/presets/PresetFixtures.h"
#include "korvex/presets/packs/KorvexProfilesManager.h"
#include "korvex/product/ProductFolders.h"
#include "lumen/client/records/FeedRecords.h"
#include "support/MessageLoop.h"
#include "support/ScratchHome.h"

#include <juce_cryptography/juce_cryptography.h>

using namespace Halden;
using Halden::juce_ext::toPath;
using Status = PackInstallStatus;

namespace
{
using Entries = std::map<std::string, std::string>;

std::string toBytes (const juce::MemoryOutputStream& stream)
{
    return { static_cast<const char*> (stream.getData()), stream.getDataSize() };
}

std::string makeZip (const Entries& entries)
{
    juce::ZipFile::Builder builder;

    // The streams borrow the bytes of the entries instead of copying them, so the entries must
    // stay alive until writeToStream() has run.
    for (const auto& [name, bytes] : entries)
        builder.addEntry (new juce::MemoryInputStream (bytes.data(), bytes.size(), false), 6, name, {});

    juce::MemoryOutputStream zip;
    builder.writeToStream (zip, nullptr);
    return toBytes (zip);
}

/** The archive with one byte of its last directory record replaced. */
std::string patchLastRecord (std::string zip, size_t offset, char value)
{
    // The signature marks a record of the ZIP central directory, and offsets count from its first
    // byte. The archive needs at least one entry, or rfind() finds nothing. Entries come from a
    // sorted map, so for the fixture's files the last record is that of "pack.bank".
    zip[zip.rfind ("PK\x01\x02") + offset] = value;
    return zip;
}

std::string makePicture()
{
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream (juce::Image (juce::Image::RGB, 8, 8, true), png);
    return toBytes (png);
}

std::string makeBank (int version = 3300)
{
    const auto programs = Json::array ({ makeProgramDocument ("Warm", 0.25), makeProgramDocument ("Bright ", 0.75) });
    return makeBankDocument ("My.Pack", "Korvex - Tracer", programs, version).dump();
}

// The checksum covers the bytes passed in, so metadata made before a change to the files no longer
// matches them.
Json describeFile (const std::string& name, const std::string& bytes)
{
    return { { "filename", name },
             { "checksum", juce::SHA256 (bytes.data(), bytes.size()).toHexString().toStdString() } };
}

class ArtistPacks : public testing::Test
{
protected:
    Json makeMetadata() const
    {
        // The 24 presets claimed here differ from the two in the bank, which shows whether a count
        // comes from the metadata or from the installed bank.
        return { { "id", "pack-7" },
                 { "version", 3 },
                 { "_filename_in_bucket", "packs/mine" },
                 { "num_presets", 24 },
                 { "tags", "Rock \xc3\x89tude" },
                 { "files",
                   { { "bank_file", describeFile ("pack.bank", files.at ("pack.bank")) },
                     { "image_file", describeFile ("art/cover.png", files.at ("art/cover.png")) } } } };
    }

    void writePackFiles() const
    {
        for (const auto& [name, bytes] : files)
            writeFile (content / "packs" / "mine" / name, bytes);
    }

    ProgramBankReference& start (const Json& metadata)
    {
        // The old manager goes first, so that the new one reads the changed file as it starts.
        // References to packs or banks from an earlier start() are invalid from here on.
        manager.reset();
        writeFile (content / "My.Pack.kxjs", metadata.dump());
        return manager.emplace().getPack (0);
    }

    // Needs a manager, so start() comes first. The default timeout of ten minutes keeps a slow
    // machine from turning a good download into a stalled one.
    void serve (standin::Reply reply, int stallTimeoutMs = 600000)
    {
        server.route ("GET", "/pack-7", std::move (reply));

        const auto requestAddress = [this] (const std::string& id) {
            return PackDownloadSource::Answer { {}, server.getAddress() + "/" + id };
        };

        // Setting the source is enough to begin a pending download, so the route is registered
        // before it. After a failure, startInstall() is needed to try again.
        manager->setDownloadSource ({ requestAddress, stallTimeoutMs });
    }

    static Status settle (const ProgramBankReference& pack)
    {
        // Pumps messages while it waits, since an installation may need the message loop to
        // finish. A timeout is reported as a test failure, and the status is returned as it
        // stands.
        EXPECT_TRUE (support::pumpUntil ([&] { return pack.getInstallStatus() != Status::installing; }));
        return pack.getInstallStatus();
    }

    // The order of these members matters: the content path is looked up inside the scratch home,
    // and the manager, declared last, is destroyed before the server and folders it uses.
    support::ScratchHome home;
    const platform::Path content = toPath (getUserContentFolder());
    Entries files { { "pack.bank", makeBank() }, { "art/cover.png", makePicture() } };
    standin::HttpServer server;
    std::optional<KorvexProfilesManager> manager;
};
} // namespace

TEST_F (ArtistPacks, APackIsDownloadedVerifiedAndListed)
{
    auto& pack = start (makeMetadata());

    // Before the installation, asking for the pack's bank yields the default bank at once instead
    // of blocking.
    EXPECT_EQ (&manager->getPackBank (0), &manager->getDefaultBank()) << "Nobody waits for a download";
    EXPECT_EQ (pack.getNumPresets(), 24);
    EXPECT_TRUE (pack.getPresets().empty());

    serve (standin::Reply::file (makeZip (files)));
    ASSERT_EQ (settle (pack), Status::installed);

    const auto& bank = manager->getPackBank (manager->indexOfPack ("My.Pack"));
    EXPECT_EQ (bank.getProgram (bank.indexOfProgram ("Warm")).getParameterValue ("Input Level"), 0.25f);
    // Presets are listed by name, not in bank order: "Bright " is second in the bank but first
    // here.
    EXPECT_EQ (pack.getPresets().at (0)->getName(), "Bright ");
    EXPECT_EQ (pack.getImage().getWidth(), 8);
    EXPECT_EQ (pack.getArtistName(), "My.Pack");
    EXPECT_TRUE (pack.getDescription().starts_with ("The My.Pack expansion pack offers 2 presets"));
    EXPECT_FALSE (manager->hasPack ("my.pack"));

    const auto candidates = manager->getSearchCandidates().at (0);
    ASSERT_EQ (candidates.size(), 2u);
    // The match name is lower-cased and trimmed, so "Bright " becomes "bright", while getName()
    // keeps the space. Lower-casing goes beyond ASCII: the capital letter C3 89 in the tags turns
    // into C3 A9 in the search text below.
    EXPECT_EQ (candidates[0].matchName, "bright");
    EXPECT_EQ (candidates[1].searchText, "my.pack warm misc unknown unknown unknown unknown unknown rock \xc3\xa9tude");

    start (makeMetadata());
    EXPECT_EQ (manager->getPackBank (0).getNumPrograms(), 2) << "The next start needs no exchange";
}

TEST_F (ArtistPacks, ABadDownloadFailsAndCanBeTriedAgain)
{
    // In a central directory record the uncompressed size fills bytes 24 to 27 and the external
    // attributes bytes 38 to 41, both little-endian. Byte 27 set to 7F therefore claims about 2
    // GB, and A1 in byte 41 gives the Unix file type of a symbolic link.
    constexpr size_t topByteOfSize = 27, topByteOfAttributes = 41;
    const auto good = makeZip (files);

    const auto withEntry = [this] (const std::string& name)
    {
        auto entries = files;
        // Adds an entry under a new name, or replaces the bytes of an existing one, as with
        // "pack.bank" below.
        entries[name] = "intruder";
        return standin::Reply::file (makeZip (entries));
    };

    const standin::Reply replies[] = {
        { .status = 404 },
        { .body = good, .delivery = standin::Reply::Delivery::cutShort },
        standin::Reply::file ("no archive"),
        withEntry ("../../escaped"),
        withEntry ((home / "escaped").string()),
        standin::Reply::file (patchLastRecord (good, topByteOfAttributes, '\xa1')), // a link
        standin::Reply::file (patchLastRecord (good, topByteOfSize, '\x7f')),
        standin::Reply::stalled(),
    };

    auto& pack = start (makeMetadata());

    for (const auto& reply : replies)
    {
        // Just the stalled reply gets the short timeout of one second; the others have to fail for
        // their own reason.
        serve (reply, reply.delivery == standin::Reply::Delivery::stall ? 1000 : 600000);
        pack.startInstall();
        EXPECT_EQ (settle (pack), Status::failed);
        // Whatever the failure, the metadata file alone remains, with no partial download or
        // unpacked entry beside it.
        EXPECT_EQ (listChildNames (content), std::vector<std::string> { "My.Pack.kxjs" });
        EXPECT_FALSE (existsOnDisk (home / "escaped"));
    }

    serve (withEntry ("pack.bank"));
    pack.startInstall();
    EXPECT_EQ (settle (pack), Status::failed) << "A tampered bank fails its checksum";

    serve (standin::Reply::file (good));
    pack.startInstall();
    EXPECT_EQ (settle (pack), Status::installed);
}

TEST_F (ArtistPacks, AStalledDownloadHoldsUpNeitherAnUpdateNorTheEnd)
{
    auto& pack = start (makeMetadata());
    serve (standin::Reply::stalled());
    // Waits until the request has reached the server, so that the update below meets a download in
    // progress.
    ASSERT_TRUE (support::pumpUntil ([&] { return server.getRequests().size() == 1; }));

    auto newer = makeMetadata();
    newer["version"] = 4;
    writeFile (home / "My.Pack.kxjs", newer.dump());
    // The newer file replaces the pack at index 0 in place, which is why the earlier reference
    // reports version 4.
    EXPECT_EQ (manager->loadPackFile (juce_ext::toJuceFile (home / "My.Pack.kxjs")), 0);
    EXPECT_EQ (pack.getVersion(), 4);

    // A second request arrives while the first is still unanswered, so the update does not queue
    // behind it.
    ASSERT_TRUE (support::pumpUntil ([&] { return server.getRequests().size() == 2; }));
    manager.reset();
}

TEST_F (ArtistPacks, APackInBothFoldersIsOnePackFromTheNewerFile)
{
    auto newer = makeMetadata();
    newer.update ({ { "version", 4 }, { "subtitle", "Shared" } });
    writeFile (toPath (getSharedContentFolder()) / "My.Pack.kxjs", newer.dump());

    EXPECT_EQ (start (makeMetadata()).getSubtitle(), "Shared");
    EXPECT_EQ (manager->getNumPacks(), 1);
}

TEST_F (ArtistPacks, AVersionForANewerProductGivesWayToOneThatPlays)
{
    writeFile (toPath (getSharedContentFolder()) / "My.Pack.kxjs", makeMetadata().dump());

    // The higher version asks for API 3301, one above the 3300 this product accepts, so version 3
    // from the shared folder is used instead.
    auto tooNew = makeMetadata();
    tooNew.update ({ { "version", 4 }, { "minimum_api_version", 3301 } });

    EXPECT_NE (start (tooNew).getInstallStatus(), Status::needsNewerProduct);
}

TEST_F (ArtistPacks, TheMetadataDecidesTheStatus)
{
    writePackFiles();

    // Each change is applied as a JSON merge patch: nested objects keep their other keys, null
    // removes a key, and an array replaces the whole document. The path "../mine/pack.bank" leads
    // back to the existing bank, so it is refused for its form and not for a missing file.
    const std::pair<Json, Status> cases[] = {
        { { { "minimum_api_version", 3300 } }, Status::installed },
        { { { "minimum_api_version", 3301 } }, Status::needsNewerProduct },
        { { { "version", "three" } }, Status::failed },
        { { { "_filename_in_bucket", "" } }, Status::failed },
        { { { "_filename_in_bucket", "../Content/packs/mine" } }, Status::failed },
        { { { "files", { { "bank_file", { { "filename", "../mine/pack.bank" } } } } } }, Status::failed },
        { { { "files", { { "bank_file", { { "checksum", nullptr } } } } } }, Status::installed },
        { Json::array(), Status::failed },
    };

    for (const auto& [change, expected] : cases)
    {
        auto metadata = makeMetadata();
        metadata.merge_patch (change);
        EXPECT_EQ (settle (start (metadata)), expected) << change;
    }
}

TEST_F (ArtistPacks, AnEmptyChecksumExcusesThePictureButNotTheBank)
{
    writePackFiles();

    for (const auto& [file, expected] :
         { std::pair ("image_file", Status::installed), std::pair ("bank_file", Status::installing) })
    {
        auto metadata = makeMetadata();
        metadata["files"][file]["checksum"] = "";

        auto& pack = start (metadata);
        // settle() would not do here, because the bank's case is expected to remain at installing
        // with no download source set.
        pack.waitWhileInstalling();
        EXPECT_EQ (pack.getInstallStatus(), expected) << file;
    }
}

TEST_F (ArtistPacks, TheBankIsADocumentOrAnArchiveOfOne)
{
    const std::pair<std::string, Status> cases[] = {
        { makeZip ({ { "bank", makeBank() } }), Status::installed },
        { makeZip ({ { "a", makeBank() }, { "b", makeBank() } }), Status::failed },
        { "{ not JSON", Status::failed },
        { makeBank (3301), Status::needsNewerProduct },
    };

    for (const auto& [bank, expected] : cases)
    {
        // The bank is replaced before the metadata is made, so its checksum matches and the
        // outcome depends on the content alone.
        files["pack.bank"] = bank;
        writePackFiles();
        EXPECT_EQ (settle (start (makeMetadata())), expected);
    }
}

TEST_F (ArtistPacks, AnAnnouncementCountsOnlyWhenItIsNewerAndSafelyNamed)
{
    writePackFiles();
    manager.emplace();

    const auto announce = [this] (const std::string& title, int version, const std::string& subtitle)
    {
        LumenAnnouncement announcement;
        announcement.title = title;
        announcement.version = version;
        announcement.fileNameInBucket = "packs/mine";
        announcement.entityMetadata = makeMetadata();
        (*announcement.entityMetadata)["subtitle"] = subtitle;
        manager->addAnnouncedPack (announcement);
    };

    announce ("../Escaped", 1, "");
    announce ("My.Pack", 5, "First");
    // Has the same version as the pack already announced, so its different subtitle must not show
    // up.
    announce ("My.Pack", 5, "Same");
    support::pumpPendingMessages();
    ASSERT_EQ (manager->getNumPacks(), 1);
    EXPECT_EQ (manager->getPack (0).getSubtitle(), "First");

    // The replaced bank has to stay alive: this reference is read again after version 6 has taken
    // over.
    const auto& oldBank = manager->getPackBank (0);
    announce ("My.Pack", 6, "Newer");
    support::pumpPendingMessages();
    EXPECT_EQ (manager->getPack (0).getSubtitle(), "Newer");
    EXPECT_NE (&manager->getPackBank (0), &oldBank);
    EXPECT_EQ (oldBank.getNumPrograms(), 2);
    // Still one list with two presets, so the update replaced the pack's candidates instead of
    // adding to them.
    ASSERT_EQ (manager->getSearchCandidates().size(), 1u);
    EXPECT_EQ (manager->getSearchCandidates()[0].size(), 2u);
}

TEST_F (ArtistPacks, TheTestSignalExportRunsOnceAndIsStoppedAtTheEnd)
{
    std::atomic<int> runs { 0 };

    const auto exporter = [&] (const KorvexProfilesManager& profiles, std::stop_token stop)
    {
        ++runs;
        EXPECT_EQ (profiles.getStaticCurveDataProps()["freq_to_test"], 960);

        // Runs until it is told to stop, so startTestSignalExport() can return only if the
        // exporter has a thread of its own. The second call therefore meets a running export and
        // must not start another.
        while (! stop.stop_requested())
            std::this_thread::yield();
    };

    manager.emplace().startTestSignalExport (exporter);
    manager->startTestSignalExport (exporter);
    // Destroying the manager requests the stop and has to wait for the exporter, which still
    // refers to the local counter.
    manager.reset();
    EXPECT_EQ (runs, 1);
}
