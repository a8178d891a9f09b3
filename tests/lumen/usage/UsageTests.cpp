/*
 * Follows usage from the blocks that the audio thread reports, through the queue and the collector
 * into database entries, and on to the server in batches. The collector adds up blocks until
 * something changes and then closes the entry; the uploader sends closed entries and deletes them
 * once they are accepted. The tests move a test clock to reach the limits of time and count closed
 * entries in the database to see what was kept. Full disks and stalled servers check that entries
 * outlive a failure.
 */
#include "lumen/ExchangeFixture.h"
#include "lumen/storage/SqlConnection.h"
#include "lumen/support/Workers.h"
#include "lumen/usage/ExtendedPluginProcessorReporter.h"
#include "lumen/usage/UsageCollector.h"
#include "lumen/usage/UsageUploader.h"
#include "support/AllocationCounter.h"
#include "support/FileSizeLimit.h"

#include <juce_cryptography/juce_cryptography.h>

#include <list>

using namespace exchange_test;

namespace
{
/** Keeps the records in its queue for the test to read. */
struct RecordsKept final : IExtendedPluginProcReportHandler
{
    int nextInstanceNumber() override { return 7; }
    std::shared_ptr<UsageQueue> openQueue() override { return queue; }

    const UsageSnapshot* publishEntities (std::vector<UsageEntity> entities) override
    {
        // The records carry this pointer, so the snapshot must stay where it is for as long as
        // they are read.
        return &snapshots.emplace_back (UsageSnapshot::fromEntities (std::move (entities)));
    }

    const std::shared_ptr<UsageQueue> queue = std::make_shared<UsageQueue>();
    // A list, because adding to it leaves earlier elements in place; a vector could move them and
    // break the pointers handed out.
    std::list<UsageSnapshot> snapshots;
};

constexpr auto uploadPath = "/v1/usage_reports/extended_report";

struct Usage : ExchangeFixture
{
    std::vector<int> getClosedMilliseconds (const std::string& identity)
    {
        std::vector<int> durations;

        for (const auto& entry : storage->getClosedEntries (identity, 1000))
            durations.push_back (entry.totalMicroseconds / 1000);

        return durations;
    }

    void addClosedEntries (const std::string& identity, int count)
    {
        // One transaction holds all entries, so they are committed together.
        const DbStorage::ExclusiveTransaction transaction (*storage);

        for (int i = 0; i < count; ++i)
        {
            ExtendedReportEntry entry { .accountIdentity = identity,
                                        .totalMicroseconds = 2'000'000,
                                        .initialTimestampMs = startTimeMs,
                                        .state = ExtendedReportEntry::State::closed,
                                        .usage = first,
                                        .system = { 1, 2, 3 } };
            storage->writeEntry (entry);
        }
    }

    const std::shared_ptr<DbStorage> storage = DbStorage::create (endpoints.databaseFile.toStdString());
    // The same two entities as in the next member, in the other order, to show that order makes no
    // difference to the collector. The third snapshot has none.
    const UsageSnapshot first =
        UsageSnapshot::fromEntities ({ { "b", false, true, false }, { "a", false, false, true } });
    const UsageSnapshot reordered =
        UsageSnapshot::fromEntities ({ { "a", false, false, true }, { "b", false, true, false } });
    const UsageSnapshot second = UsageSnapshot::fromEntities ({});
};
} // namespace

TEST_F (Usage, BlocksAddUpIntoEntriesUntilSomethingChanges)
{
    // The signature sorts by id, so "a" comes first although it was given last. The flag for the
    // main entity leads, followed by the one for the exchange entity.
    EXPECT_EQ (first.signature, "a|0|1|0|b|1|0|0|");

    // Turns a duration into samples: 600 ms at 48000 gives 600 x 48 = 28800. A rate of 0 gives no
    // samples.
    const auto block = [] (int milliseconds, const UsageSnapshot& usage, int sampleRate = 48000, int instance = 1)
    { return ExtendedPluginProcReport { 0, sampleRate, milliseconds * (sampleRate / 1000), instance, {}, &usage }; };

    // A change of entities or rate closes an entry, and instances add up separately. Closed
    // entries under a second are dropped: 999 and 10 vanish and 2000 stays. A block without a rate
    // is skipped and does not split its neighbours, so 1000 + 1000 gives 2000. At 1500000 ms,
    // exactly 25 minutes, an entry still takes the next block; that one brings it to 1500001 and
    // closes it, and the last 1000 start a new entry.
    const std::tuple<const char*, std::vector<ExtendedPluginProcReport>, std::vector<int>> sequences[] = {
        { "same entities in any order", { block (600, first), block (600, reordered) }, { 1200 } },
        { "other entities", { block (1000, first), block (2000, second) }, { 1000, 2000 } },
        { "under a second", { block (999, first), block (2000, second), block (10, first) }, { 2000 } },
        { "other rate", { block (1000, first), block (3000, first, 96000) }, { 1000, 3000 } },
        { "no rate", { block (1000, first), block (1000, first, 0), block (1000, first) }, { 2000 } },
        { "two instances",
          { block (1000, first), block (4000, first, 48000, 2), block (1000, first) },
          { 2000, 4000 } },
        { "over 25 minutes", { block (1'500'000, first), block (1, first), block (1000, first) }, { 1'500'001, 1000 } },
    };

    for (const auto& [identity, blocks, durations] : sequences)
    {
        // The cases share one database and are kept apart by using their name as the identity.
        UsageCollector collector (*storage);

        for (const auto& record : blocks)
            collector.addRecord (record, identity);

        // Closes what is still open; without it the last duration of a sequence would be missing.
        collector.closeAllEntries();
        EXPECT_EQ (getClosedMilliseconds (identity), durations) << identity;
    }
}

TEST_F (Usage, AnOpenEntryIsWrittenOnlyEveryFiveMinutes)
{
    UsageCollector collector (*storage);
    const juce::File file (endpoints.databaseFile);

    // The first record is written at once. After 299999 ms nothing is written, 1 ms later the
    // 300000 are full, and from that write the wait starts again.
    for (const auto& [elapsedMs, isWritten] :
         { std::pair (0, true), { 299'999, false }, { 1, true }, { 299'999, false } })
    {
        // Comparing checksums of the file shows a write without asking the collector.
        const auto before = juce::MD5 (file);
        advance (elapsedMs);
        collector.addRecord ({ 0, 48000, 512, 1, {}, &first }, mara);
        EXPECT_EQ (juce::MD5 (file) != before, isWritten) << elapsedMs;
    }
}

TEST_F (Usage, UploadsWaitForTenEntriesAndSixMinutesAndKeepWhatWasNotAccepted)
{
    UsageUploader uploader (*storage, startAs (mara));
    // Enough entries for a batch, but of another user: they must neither start an upload nor be
    // sent.
    addClosedEntries (tom, 20);

    struct Step
    {
        int elapsedMs, numAdded, status;
        size_t numRequests;
        int numLeft;
    };

    // The time adds up over the steps, and so does the number of requests. The first count finds 9
    // entries; the tenth is noticed after 14999 + 1 = 15000 ms, when entries are counted again.
    // The refused upload still starts the wait of 360000 ms, which 359999 just miss. The last step
    // sends 50 of the 55 entries and leaves 5.
    const Step steps[] = {
        { 360'000, 9, 200, 0, 9 },   // too few
        { 14'999, 1, 200, 0, 10 },   // counted too recently
        { 1, 0, 500, 1, 10 },        // refused
        { 359'999, 45, 200, 1, 55 }, // sent too recently
        { 1, 0, 200, 2, 5 },         // a full batch
    };

    for (const auto& step : steps)
    {
        server.route ("POST", uploadPath, Reply { step.status });
        addClosedEntries (mara, step.numAdded);
        advance (step.elapsedMs);
        uploader.uploadIfDue();

        EXPECT_EQ (countRequests (uploadPath), step.numRequests);
        EXPECT_EQ (storage->countClosedEntries (mara), step.numLeft);
    }

    EXPECT_EQ (storage->countClosedEntries (tom), 20);
    EXPECT_EQ (
        nlohmann::ordered_json::parse (server.getRequests (uploadPath).back().body)[0].dump(),
        R"({"product_type":"korvex","initial_tstamp":1800000000000,"total_usec":2000000,)"
        R"("system_information_wrapper_type":1,"system_information_os_type":2,"system_information_host_type":3,)"
        R"("usage_entities":[{"usage_id":"b","is_amp_pack":false,"is_main_entity":true,"is_exchange_entity":false},)"
        R"({"usage_id":"a","is_amp_pack":false,"is_main_entity":false,"is_exchange_entity":true}]})");
}

#ifndef _WIN32
TEST_F (Usage, AnUploadWhoseDeletesTheDiskRefusesKeepsItsEntriesToSendAgain)
{
    UsageUploader uploader (*storage, startAs (mara));
    server.route ("POST", uploadPath, Reply { 200 });
    const auto fileSize = [this] { return std::filesystem::file_size (storage->getFile()); };
    size_t numSent = 0;

    // A file of many pages, of the size that this SQLCipher writes by default, whose last ones hold the entries to
    // send: the journal of a commit that deletes them fits in half of it, and some of the pages that it writes lie
    // beyond that half.
    SqlConnection other (storage->getFile().parent_path() / "pages", "passphrase");
    other.execute ("CREATE TABLE t (c)");
    // Asks a second database for the page size, so the one under test is not touched for it.
    const auto pageSize = (std::uintmax_t) other.execute ("PRAGMA page_size").at (0).getInteger (0);
    ASSERT_GE (pageSize, 512u);
    // Fills the file to at least 32 pages; with pages of 4096 bytes that would be 131072 bytes.
    // The entries belong to another user and stay out of the uploads.
    do
        addClosedEntries (tom, 10);
    while (fileSize() < 32 * pageSize);

    // No room for the journal, or room for it but not for the pages that the commit writes.
    for (const auto room : { 0.0, 0.5 })
    {
        addClosedEntries (mara, 10);
        advance (360'000);
        {
            // As the upload thread runs it, which goes on after an error.
            const support::FileSizeLimit fullDisk ((std::uintmax_t) (room * (double) fileSize()));
            runAndPrintErrors ([&] { uploader.uploadIfDue(); });
        }

        // The server has received the entries although deleting them failed, so the request counts
        // while all ten remain.
        EXPECT_EQ (countRequests (uploadPath), ++numSent) << room;
        EXPECT_EQ (storage->countClosedEntries (mara), 10) << room;

        // Another six minutes make the next upload due. It sends the same ten entries again and
        // can now delete them, which leaves none for the next round.
        advance (360'000);
        uploader.uploadIfDue();
        EXPECT_EQ (countRequests (uploadPath), ++numSent) << room;
        EXPECT_EQ (storage->countClosedEntries (mara), 0) << room;
    }
}
#endif

TEST_F (Usage, AStalledUploadHoldsUpNeitherTheDatabaseNorUnloading)
{
    // With a timeout of an hour, the test cannot pass by waiting for the request to give up.
    endpoints.timeoutMs = 3'600'000;
    server.route ("POST", uploadPath, Reply::stalled());
    addClosedEntries (mara, 10);

    startAs (mara);
    manager->getExtendedReportHandler();
    advance (360'000);
    ASSERT_TRUE (waitForRequests (uploadPath, 1));

    // Succeeds while the upload hangs, which shows that no transaction is held open during a
    // request.
    addClosedEntries (mara, 1);
    manager.reset();
    // The 10 entries of the unfinished upload are still there, with the one added meanwhile.
    EXPECT_EQ (storage->countClosedEntries (mara), 11);
}

TEST_F (Usage, TheAudioThreadNeverAllocatesAndUnloadingWritesWhatWasQueued)
{
    startAs (mara);
    {
        ExtendedPluginProcessorReporter reporter (manager->getExtendedReportHandler());

        const auto play = [&reporter]
        {
            // A block of 48 samples at 48000 lasts 1 ms, so 2000 blocks make the 2000 ms expected
            // below, well over the second an entry needs to be kept.
            for (int i = 0; i < 2000; ++i)
                reporter.reportBlock (48000.0, 48);
        };

        for (const auto* id : { "one", "two" })
        {
            // Setting the entities stays outside the counted part; playing alone must do without
            // the heap.
            reporter.setEntities ({ { id } });
            EXPECT_EQ (support::countHeapOperations (play), 0);
        }
    }

    // The reporter is gone by now. Ending the manager has to empty the queue and close the last
    // entry before the database is read.
    manager.reset();
    EXPECT_EQ (getClosedMilliseconds (mara), (std::vector { 2000, 2000 }));
    EXPECT_EQ (storage->getClosedEntries (mara, 2).back().usage.getEntities().at (0).usageId, "two");
}

TEST (UsageRecord, TellsWhetherTheEditorWasOpenAndWhatTheProgramUsed)
{
    const auto handler = std::make_shared<RecordsKept>();
    ExtendedPluginProcessorReporter reporter (handler);

    // Reported before any entities are set, so this record points to an empty snapshot instead of
    // to null.
    reporter.reportBlock (44100.0, 64, true);
    reporter.setEntities ({ { "trace-1", false, false, true } });
    reporter.reportBlock (44100.0, 32, false);
    EXPECT_EQ (reporter.getEntities(), (std::vector<UsageEntity> { { "trace-1", false, false, true } }));

    ExtendedPluginProcReport first, second;
    // The queue gives records back in the order of their reports, so the first is the one with the
    // editor open.
    ASSERT_TRUE (handler->queue->dequeue (first) && handler->queue->dequeue (second));
    EXPECT_EQ (std::tuple (first.numSamples, first.editorOpen, first.usage->getEntities().size()),
               std::tuple (64, true, 0u));
    EXPECT_EQ (std::tuple (second.numSamples, second.editorOpen, second.usage->getEntities().at (0).usageId),
               std::tuple (32, false, std::string ("trace-1")));
    EXPECT_EQ (first.pluginInstanceId, 7);
}
