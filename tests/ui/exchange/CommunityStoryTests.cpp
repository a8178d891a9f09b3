/*
 * Plays whole account stories against the test server: giving up a login, being refused and asked
 * again, and two users of whom one publishes sounds that the other finds, hears, saves and
 * follows. The steps lean on what earlier ones left on the server and in the processor, and alerts
 * have to be answered in the order in which they open. Sounds are compared by rendering a program
 * in a fresh plugin instance, so a match covers the whole way from saving through upload and
 * download.
 */
#include "korvex/product/ParameterIndex.h"
#include "ui/exchange/CommunityFixture.h"
#include "ui/exchange/profiles/ProfileCard.h"
#include "ui/exchange/uploads/Uploads.h"

using namespace exchange_test;
using namespace support;

namespace
{
// Has no user name when a test starts, so the first sign-in leads on to "Save username". A later
// sign-in within the same test goes straight to the profile.
constexpr auto newcomer = "nora@example.com";

struct Community : CommunityFixture
{
    void registerName (const juce::String& name)
    {
        // Waits for the dialog, then replaces whatever the field holds, so it also serves for a
        // second try after a refused name.
        typeInto (getChild<juce::TextEditor> (alertWith ("Save username")), name);
        takePicture ("register");
        // Confirms with the return key, where the tests otherwise press the buttons.
        pressKey (*editor, juce::KeyPress::returnKey);
    }

    void signOutByHand()
    {
        window().requestMyProfileScreen();
        // The button belongs to the profile page, which has to arrive before it can be clicked.
        settle();
        clickButton (window(), "Sign out");
        answerAlert ("Yes");
        settle();
        // The next signInByHand() counts on the login alert, which comes only to someone signed
        // out.
        EXPECT_EQ (manager().getAccountTokenProvider().getAccountIdentity(), "");
    }

    /** What a fresh instance makes of a tone with the program. */
    static std::vector<float> hear (const Halden::Program& program)
    {
        // 40 blocks of 256 samples are 10240 samples, about 0.21 seconds at 48 kHz. Only the last
        // block is returned, so the start of the sound is left out.
        constexpr int blockSize = 256, numBlocks = 40;
        // A new instance for every call keeps one program's tails and settings out of the next
        // result, which lets the tests compare samples for exact equality.
        KorvexProfilerAudioProcessor plugin;
        plugin.loadProgram (program);
        plugin.setRateAndBufferSizeDetails (48000.0, blockSize);
        plugin.prepareToPlay (48000.0, blockSize);

        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;

        for (int i = 0; i < numBlocks; ++i)
        {
            // One index runs through both channels: n = 300 is sample 44 of channel 1. At 11.25
            // degrees a sample a cycle takes 32 samples, or 1500 Hz, and a block holds exactly 8
            // cycles. So both channels carry the same wave and the blocks join without a jump.
            for (int n = 0; n < 2 * blockSize; ++n)
                block.setSample (n / blockSize, n % blockSize, 0.8f * std::sin (juce::degreesToRadians (n * 11.25f)));

            plugin.processBlock (block, midi);
        }

        // Processing happens in place, so the block now holds the output. The left channel alone
        // is compared.
        return { block.getReadPointer (0), block.getReadPointer (0) + blockSize };
    }
};
} // namespace

TEST_F (Community, GivingUpTheSignInLeavesTheWindow)
{
    window().requestMyProfileScreen();
    answerAlert ("OK");
    // The first alert alone must not leave the window; only cancelling the sign-in dialog behind
    // it does.
    EXPECT_TRUE (editor->calls.isEmpty());

    answerAlert ("Cancel");
    EXPECT_TRUE (pumpUntil ([&] { return editor->calls.contains ("exit"); }));
}

TEST_F (Community, SigningInAndRegisteringAskAgainAfterEachRefusal)
{
    // Takes the place of the usual answer until removeLastRoute() below.
    server.route ("POST", "/account/sign_in", makeRefusal());
    signInByHand (newcomer);
    EXPECT_EQ (answerAlert ("OK"), "Error: Not today");
    server.removeLastRoute();

    // The dialog comes back with the address kept and the password emptied.
    EXPECT_EQ (alertWith ("Sign in").getTextEditorContents ("Address"), newcomer);
    EXPECT_EQ (alertWith ("Sign in").getTextEditorContents ("Password"), "");
    // No field is clicked first, so the text goes where the dialog left the focus.
    typeText (*editor, "secret");
    choose ("Sign in");

    // Saves with nothing typed, to get the first of the two name refusals.
    choose ("Save username");
    EXPECT_EQ (answerAlert ("OK"), "Error: Please enter user name");
    registerName ("mara_vale");
    EXPECT_EQ (answerAlert ("OK"), "Error: This user name is taken.");

    // The name itself is accepted this time and only the profile request after it is refused, so
    // the session must already know the new name.
    server.route ("GET", "/v1/user_info", makeRefusal());
    registerName ("nora_north");
    EXPECT_EQ (answerAlert ("Close"), "Error: Not today");
    EXPECT_EQ (LumenSession::getDisplayUserName(), "nora_north");
}

TEST_F (Community, OneUserPublishesAndAnotherFindsHearsAndFollows)
{
    // Nora signs up.
    signInByHand (newcomer);
    registerName ("nora_north");
    offerPicture();
    choose ("Upload");
    typeInto (get (alertWith ("Skip"), "User Bio"), "New here");
    takePicture ("complete-profile");
    choose ("Save");
    // expectUploadedPicture() reads the last request to this path, so the second one must have
    // arrived first.
    ASSERT_TRUE (pumpUntil ([&] { return server.getRequests ("/v1/user_info").size() == 2; }));
    // Of the 300 x 200 picture only the green 200 x 200 square may remain, scaled to 180 x 180,
    // which makes 32400 green pixels.
    expectUploadedPicture (180);
    alertWith ("No thanks");
    takePicture ("offer");
    choose ("No thanks");
    ASSERT_TRUE (pumpUntil ([&] { return shows ("Sign out"); }));
    takePicture ("profile-empty");
    EXPECT_TRUE (editor->calls.isEmpty());

    // She publishes a chain and a folder.
    const auto cleanSound = hear (processor->currentProgram);
    processor->insertModule (ModuleId::compressor, 1, SwitchOn::yes, Undoable::no);
    processor->currentProgram.setParameterValue (ParameterIndex::outputLevel, 0.3f);
    const auto chain = saveTrace ("Northern Glue", ProgramType::userTrace, processor->currentProgram);
    const auto sound = hear (*chain);
    // If the chain sounded like the default program, the equal sounds further down would prove
    // nothing.
    ASSERT_NE (sound, cleanSound);
    // Clears the chain from the processor, so that the audition by the second user cannot match by
    // a leftover.
    processor->loadDefaultProgram();

    uploadProgramToLumen (manager(), chain, *editor, {});
    EXPECT_EQ (answerAlert ("OK"), "Success: Trace uploaded successfully.");
    settle();
    // Puts two kinds of trace into one folder, each saved through its own manager.
    uploadFolderToLumen (manager(), "Northern Rack", { saveTrace ("A"), saveTrace ("B", ProgramType::compressorTrace) },
                         *editor, {});
    typeInto (get<juce::TextEditor> (alertWith ("Upload"), "Description"), "Two favourites");
    choose ("Upload");
    EXPECT_EQ (answerAlert ("OK"), "Success: Folder uploaded successfully.");
    signOutByHand();

    // Tom finds them.
    signInByHand (tom);
    ASSERT_TRUE (pumpUntil ([&] { return shows ("Sign out"); }));
    typeInto (getChild<DiscoverSearchBar> (window()), "northern");
    // Typing starts the search by itself, so the wait is for both uploads to turn up.
    ASSERT_TRUE (pumpUntil ([&] { return shows ("Northern Glue") && shows ("Northern Rack"); }));

    clickAndSettle (tile ("Northern Glue"), "Audition");
    EXPECT_EQ (hear (processor->currentProgram), sound);
    clickAndSettle (tile ("Northern Glue"), "Bookmark");
    EXPECT_EQ (server.getRequests ("/v1/actions/bookmark/").size(), 1u);

    // The tile is waited for and looked up again after the bookmark, not kept from before.
    ASSERT_TRUE (pumpUntil ([&] { return shows ("Northern Glue"); }));
    clickButton (tile ("Northern Glue"), "Download");
    // This is the name of the folder, as the lookup in "Finds" below confirms.
    typeText (getAlert ("Download Trace"), "Finds");
    pressKey (*editor, juce::KeyPress::returnKey);
    answerAlert ("No");
    const auto* saved =
        processor->bankStore->getManager (ProgramType::userTrace).findProgram ("Finds", "Northern Glue");
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (hear (*saved), sound);

    ASSERT_TRUE (pumpUntil ([&] { return count<ProfileCard> (window()) == 1; }));
    click (getChild<ProfileCard> (window()));
    settle();
    EXPECT_TRUE (shows ("New here"));
    clickAndSettle (window(), "Follow");
    signOutByHand();

    // Nora comes back to a follower, edits her profile, accepts the terms and takes the chain down.
    signInByHand (newcomer);
    ASSERT_TRUE (pumpUntil ([&] { return shows ("1 Followers") && shows ("Edit"); }));
    takePicture ("profile-own");
    clickButton (window(), "Edit");
    typeInto (get (window(), "User Bio"), "Settled in");
    clickAndSettle (window(), "Save");

    clickButton (window(), "Monetize my tones");

    // Each choose() waits for the dialog with its button, so the steps need no pause between them
    // but must keep this order.
    for (const auto* step : { "Start earning", "Scroll to Bottom", "Accept & Continue", "Proceed" })
        choose (step);

    settle();
    EXPECT_TRUE (shows ("Settled in"));
    clickAndSettle (window(), "My dashboard");
    // Without the server's address only the paths remain. A link is recorded once, at its first
    // opening, so this checks the order of first openings.
    EXPECT_EQ (openedLinks.joinIntoString (" ").replace (service.getAddress(), ""), "/pages/payouts /pages/dashboard");

    clickButton (tile ("Northern Glue"), "Delete");
    answerAlert ("Yes");
    settle();
    // Deleting the chain must leave the uploaded folder alone.
    EXPECT_TRUE (shows ("Northern Rack") && ! shows ("Northern Glue"));
}
