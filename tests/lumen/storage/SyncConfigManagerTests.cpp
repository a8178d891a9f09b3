/*
 * Follows favourites from the moment they are set, through the local database and the posts to the
 * server, to a restart, a second home and other users. A change shows in memory at once and is
 * stored later by the sync thread, so the tests hold up the database, limit its size or refuse
 * posts to catch the states between. Ending the manager and starting it again shows what was
 * really stored. The last test checks the rule for merging two caches without any server.
 */
#include "lumen/ExchangeFixture.h"
#include "lumen/storage/FavouritesNamespace.h"
#include "support/FileSizeLimit.h"
#include "support/SqliteLocks.h"

using namespace exchange_test;

namespace
{
constexpr auto syncPath = "/v1/user_config_sync";
constexpr int postIntervalMs = 120'000;
constexpr int pollMs = 500;

struct Favourites : ExchangeFixture
{
    // Goes through the manager on each call because tests end it and start another; a reference
    // kept from before would not follow.
    SyncConfigManager& config() { return manager->getSyncConfigManager(); }

    /** Lets time pass until a post holds the text. */
    bool waitForPostOf (const std::string& text)
    {
        const auto holdsText = [&] (const standin::Request& post)
        { return post.body.find (text) != std::string::npos; };

        return support::pumpUntil (
            [&]
            {
                if (std::ranges::any_of (server.getRequests (syncPath), holdsText))
                    return true;

                advance (postIntervalMs);
                support::pumpFor (100);
                return false;
            });
    }

    const FavouritesNamespace pack { "Pack" };
};
} // namespace

TEST_F (Favourites, SurviveARestartReachASecondHomeAndStayWithTheirUser)
{
    // Refused posts leave the database as the place where this run's changes have to survive.
    server.route ("POST", syncPath, Reply { 500 });
    startAs (mara);
    pack.setFavourite ("Lead; dry", true, config());
    pack.setFavourite ("Bass", true, config());
    // The later false wins over the true before it, so "Bass" is missing from the list after the
    // restart.
    pack.setFavourite ("Bass", false, config());
    FavouritesNamespace ("Pack two").setFavourite ("Keys", true, config());
    config().setItemAndSave ("local_def", "private", 1);

    // The first manager ends before the refusing route goes, so its posts do not meet the normal
    // answer.
    manager.reset();
    server.removeLastRoute();
    restart();
    EXPECT_TRUE (
        support::pumpUntil ([&] { return pack.getAll (config()) == std::vector<std::string> { "Lead; dry" }; }));
    // The key is the pack, a semicolon and the preset; the second semicolon is part of the
    // preset's name.
    ASSERT_TRUE (waitForPostOf (R"("Pack;Lead; dry":{"timestamp":1800000000000,"value":true})"));
    EXPECT_EQ (server.getRequests (syncPath).back().body.find ("local_def"), std::string::npos);

    moveToHome ("second");
    startAs (mara);
    EXPECT_TRUE (support::pumpUntil ([&] { return pack.isFavourite ("Lead; dry", config()); }));
    // Asked after "Lead; dry" has arrived, so the answer is not just that of a list still empty.
    EXPECT_FALSE (pack.isFavourite ("Bass", config()));

    signIn (tom);
    support::pumpPendingMessages();
    EXPECT_TRUE (pack.getAll (config()).empty());

    provider->signOut();
    support::pumpPendingMessages();
    // Without a signed-in user the change has no effect, as the next check shows.
    pack.setFavourite ("Bass", true, config());
    EXPECT_FALSE (pack.isFavourite ("Bass", config()));
}

TEST_F (Favourites, APackIsNamedByTheTextBeforeAKeysFirstSemicolonOrByAWholeKeyWithout)
{
    startAs (mara);
    const FavouritesNamespace packWithSemicolon { "Pack;two" };
    // This makes the key "Pack;two;Pads", which splits at its first semicolon into pack "Pack" and
    // preset "two;Pads". That is why the pack that set it finds nothing in its own list.
    packWithSemicolon.setFavourite ("Pads", true, config());
    pack.setFavourite ("Lead", true, config());
    pack.setFavourite ("Off", false, config());

    // Keys without a ';', as another client may have written them.
    const auto name = config().getPresetFavouritesName();
    // A key without a semicolon names pack and preset alike: "Pack" shows up in pack "Pack",
    // "Packs" does not, and "Lead" belongs to pack "Lead".
    config().setItemAndSave (name, "Pack", true);
    config().setItemAndSave (name, "Packs", true);
    config().setItemAndSave (name, "Lead", true);
    FavouritesNamespace ("Lead").setFavourite ("Pack", false, config());

    auto all = pack.getAll (config());
    std::ranges::sort (all);
    EXPECT_TRUE (packWithSemicolon.getAll (config()).empty());
    EXPECT_EQ (all, (std::vector<std::string> { "Lead", "Pack", "two;Pads" }));
    EXPECT_EQ (FavouritesNamespace ("Lead").getAll (config()), std::vector<std::string> { "Lead" });
}

TEST_F (Favourites, AChangeDuringAPostGoesOutWithTheNext)
{
    startAs (mara);
    support::pumpPendingMessages();

    // The first post makes a change while it waits for its answer, and the exchange keeps later
    // posts from doing so. If a successful answer marked everything as sent, "Late" would never go
    // out.
    server.route ("POST", syncPath,
                  [this, isFirst = true] (const standin::Request&) mutable
                  {
                      if (std::exchange (isFirst, false))
                          pack.setFavourite ("Late", true, config());

                      return jsonReply (Json::array());
                  });
    config();

    EXPECT_TRUE (waitForPostOf ("Pack;Late"));
}

TEST_F (Favourites, AChangeThatWaitedWhileAnotherUserSignedInIsStoredForItsOwn)
{
    server.route ("POST", syncPath, Reply { 500 });
    startAs (mara);
    config();
    // Gives the manager time to settle before the database is locked.
    support::pumpFor (pollMs);
    std::atomic<int> numErrors = 0;
    const auto countError = [&] (const std::string&) { ++numErrors; };

    // The sync thread tries to store the first change while the second waits behind it.
    support::SqliteLockHolder otherProcess (home / ".dblm");
    ASSERT_TRUE (otherProcess.isHolding()) << otherProcess.getOutput();
    pack.setFavourite ("First", true, config(), countError);
    support::pumpFor (200);
    pack.setFavourite ("Late", true, config(), countError);

    // The user changes while both changes still wait, so each has to carry the user it was made
    // for.
    signIn (tom);
    support::pumpPendingMessages();
    EXPECT_FALSE (pack.isFavourite ("Late", config()));
    otherProcess.release();

    // Ending the manager comes before the count is read, so that waiting changes are stored or
    // reported by then.
    manager.reset();
    EXPECT_EQ (numErrors, 0);
    startAs (mara);
    EXPECT_TRUE (support::pumpUntil ([&] { return pack.getAll (config()).size() == 2; }));
}

#ifndef _WIN32
TEST_F (Favourites, OnlyThoseThatTheDiskTookStayAndTheOthersTurnBackAndSayWhy)
{
    server.route ("POST", syncPath, Reply { 500 });
    startAs (mara);
    config();
    support::pumpFor (pollMs);

    std::mutex mutex;
    std::vector<std::string> errors;
    std::vector<std::string> shown;
    {
        // The limit equals the present size, so the database cannot grow while the block lasts.
        const support::FileSizeLimit fullDisk (std::filesystem::file_size (home / ".dblm"));

        for (int index = 0; index < 300; ++index)
        {
            const auto name = "Preset " + std::to_string (index);
            pack.setFavourite (name, true, config(),
                               [&] (const std::string& error)
                               {
                                   const std::scoped_lock lock (mutex);
                                   errors.push_back (error);
                               });
            EXPECT_TRUE (pack.isFavourite (name, config())) << "at once";
        }

        // Each favourite ends up either shown or reported, for example 120 shown and 180 errors.
        // Right after the loop 300 shown and no errors would also add up, hence the check that
        // errors exist.
        const auto isSettled = [&]
        {
            const std::scoped_lock lock (mutex);
            return ! errors.empty() && pack.getAll (config()).size() + errors.size() == 300;
        };
        ASSERT_TRUE (support::pumpUntil (isSettled)) << errors.size() << " errors told";
        // Later rounds of the sync thread must not change the result.
        support::pumpFor (3 * pollMs);
        ASSERT_TRUE (isSettled());
        // Taken while the limit still holds, to be compared with what the restart reads from the
        // database.
        shown = pack.getAll (config());
    }

    for (const auto& error : errors)
        EXPECT_TRUE (error.starts_with (SyncConfigManager::notWrittenError)) << error;

    restart();
    std::ranges::sort (shown);
    EXPECT_TRUE (support::pumpUntil (
        [&]
        {
            auto stored = pack.getAll (config());
            std::ranges::sort (stored);
            return stored == shown;
        }))
        << shown.size() << " shown";
}
#endif

TEST (ConfigNamespaceCache, TheLaterItemWinsAndATieKeepsOurs)
{
    // Ours has the timestamp 10. Theirs loses at 9 and at 10 and wins at 11, but an 11 of another
    // user is ignored. Taking their item is also what marks the cache as dirty.
    const std::tuple<const char*, std::int64_t, bool> cases[] = {
        { "me", 9, false }, { "me", 10, false }, { "me", 11, true }, { "you", 11, false }
    };

    for (const auto& [user, timestamp, theirsWins] : cases)
    {
        ConfigNamespaceCache ours ("name", "me"), theirs ("name", user);
        ours.items["key"] = { "ours", 10 };
        theirs.items["key"] = { "theirs", timestamp };
        ours.mergeFrom (theirs);

        EXPECT_EQ (ours.items["key"].value, theirsWins ? "theirs" : "ours");
        EXPECT_EQ (ours.dirty, theirsWins);
    }
}
