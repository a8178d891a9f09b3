/*
 * Asks the picture cache for images that the fixture's server delivers, and checks what it
 * downloads, keeps in its folder and refuses. A request for a picture that is not there yet
 * returns null, so the tests ask again while messages are pumped. Counts of requests and of files
 * in the folder show where an answer came from.
 */
#include "lumen/ExchangeFixture.h"

using namespace exchange_test;

namespace
{
struct Pictures : ExchangeFixture
{
    // Width and height differ, so a test can tell them apart.
    Pictures()
    {
        juce::MemoryOutputStream stream;
        juce::PNGImageFormat().writeImageToStream (juce::Image (juce::Image::RGB, 7, 5, true), stream);
        png.assign (static_cast<const char*> (stream.getData()), stream.getDataSize());
        server.route ("GET", "/picture", Reply::file (png));
    }

    juce::Image* ask (const std::string& key)
    {
        return cache.getImage (key, service.getAddress() + "/picture", nullptr, folder);
    }

    const juce::File folder = endpoints.imageCacheFolder;
    std::string png;
    ProfileImageCache cache;
};
} // namespace

TEST_F (Pictures, AreDownloadedOnceAnnouncedAndFoundAgainInTheNextRun)
{
    MessageLog log (cache);
    EXPECT_EQ (ask ("key"), nullptr);
    // A second request during the download must not start another one, as the count of 1 at the
    // end confirms.
    ask ("key");

    ASSERT_TRUE (log.receive ("key"));
    EXPECT_EQ (ask ("key")->getWidth(), 7);
    // A new cache with an empty address has nothing to download from, so the picture has to come
    // from the folder.
    EXPECT_EQ (ProfileImageCache().getImage ("key", "", nullptr, folder)->getHeight(), 5);
    EXPECT_EQ (countRequests ("/picture"), 1u);
}

TEST_F (Pictures, AFailedDownloadIsNotKept)
{
    for (const auto& failure : { Reply { 404, "gone" }, Reply { .body = png, .delivery = Reply::Delivery::cutShort } })
    {
        server.route ("GET", "/picture", failure);
        server.clearRequests();
        // Null together with a second request shows that the failure was neither stored nor
        // remembered as final.
        EXPECT_TRUE (support::pumpUntil ([&] { return ask ("key") == nullptr && countRequests ("/picture") > 1; }));
        // Uncovers the working route from the constructor for the next round and for the check
        // after the loop.
        server.removeLastRoute();
    }

    ASSERT_TRUE (support::pumpUntil ([&] { return ask ("key") != nullptr; }));
    EXPECT_TRUE (ask ("key")->isValid());
}

TEST_F (Pictures, AKeyThatIsNoPlainFileNameCountsAsNoKey)
{
    MessageLog log (cache);

    for (const auto& key :
         { std::string ("../escaped"), std::string (".."), std::string ("a/b"), pathOf ("escaped").toStdString() })
        EXPECT_EQ (ask (key), nullptr) << key;

    // A valid download afterwards gives a wrongly started one time to show up in the counts.
    ASSERT_TRUE (support::pumpUntil ([&] { return ask ("later") != nullptr; }));
    EXPECT_EQ (countRequests ("/picture"), 1u);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1);
    EXPECT_FALSE (std::filesystem::exists (home / "escaped"));
}

// A long name is a file name like any other, up to what the file system holds. Windows limits the whole path to 260
// characters, which such a name in a scratch folder passes.
#ifndef _WIN32
TEST_F (Pictures, ALongKeyIsKeptUnderItsOwnName)
{
    const std::string key (240, 'k');
    ASSERT_TRUE (support::pumpUntil ([&] { return ask (key) != nullptr; }));
    EXPECT_TRUE (folder.getChildFile (key).existsAsFile());
}
#endif

TEST_F (Pictures, NoAddressReachesOutsideTheWeb)
{
    ASSERT_TRUE (support::pumpUntil ([&] { return ask ("first") != nullptr; }));

    // The file is a real picture, so it would load if the cache accepted its address.
    const auto localFile = folder.findChildFiles (juce::File::findFiles, false)[0];
    EXPECT_EQ (cache.getImage ("local", "file://" + localFile.getFullPathName().toStdString(), nullptr, folder),
               nullptr);
    ASSERT_TRUE (support::pumpUntil ([&] { return ask ("later") != nullptr; }));
    // The two files belong to "first" and "later"; "local" has left none.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 2);
}
