/*
 * Drives the profile page, follower lists, creator tiles and artist cards by clicks and typed
 * text, and checks what they show and send. The fixture starts in the discover view, and open()
 * brings up a profile from there, tom's own unless another name is given. Tests replace a server
 * route just before the step it concerns, so that earlier steps still get the usual replies.
 * Between an action and the check of its result the messages have to be pumped, by settle(),
 * pumpUntil() or the wait for an alert.
 */
#include "ui/exchange/CommunityFixture.h"
#include "ui/exchange/profiles/ProfileSearchResultsView.h"
#include "ui/exchange/profiles/UserProfileComponent.h"
#include "ui/exchange/profiles/UserProfileItem.h"
#include "ui/exchange/profiles/UserProfilesList.h"

using namespace exchange_test;
using namespace support;

namespace
{
struct Profiles : CommunityFixture
{
    Profiles() { openDiscover (tom); }

    UserProfileComponent& page() const { return getChild<UserProfileComponent> (window()); }

    UserProfileComponent& open (const char* userName = "tom_okafor") const
    {
        window().showUserProfile (userName);
        settle();
        return page();
    }

    // Lime marks the offered picture: the count rises by more than 3000 once it is on the page and
    // falls back after Discard.
    int countGreenPixels() const { return countPixels (render (page()), juce::Colours::lime, 60); }
};
} // namespace

TEST_F (Profiles, FollowingChangesTheCountOnlyOnceTheServiceAgrees)
{
    open ("mara_vale");
    takePicture ("profile-other");
    EXPECT_FALSE (shows ("Edit") || shows ("Sign out"));

    // Tom follows mara_vale at the outset, so pressing Following ends the follow and takes the
    // count from 4 to 3.
    clickAndSettle (page(), "Following");
    EXPECT_TRUE (shows ("Follow") && shows ("3 Followers"));

    server.route ("", "/v1/user_actions/follow/", makeRefusal());
    clickButton (page(), "Follow");
    EXPECT_EQ (answerAlert ("OK"), "User Follow Action Failed: Not today");
    EXPECT_TRUE (shows ("Follow") && shows ("3 Followers"));
}

TEST_F (Profiles, TheFollowerListFollowsInPlaceAndOpensProfiles)
{
    clickAndSettle (open ("mara_vale"), "4 Followers");
    auto& row = get<UserProfileListItem> (alertWith ("Followers"), "june_tapes");
    // This presses the button inside the row, and the list stays open. The later click on the row
    // itself closes the list and moves the page to that user.
    clickAndSettle (row, "Follow");
    EXPECT_TRUE (getShownTexts (row).contains ("Following"));
    takePicture ("followers");

    click (row);
    settle();
    EXPECT_EQ (findAlert(), nullptr);
    EXPECT_EQ (page().getUser().name, "june_tapes");

    clickAndSettle (open ("tom_okafor"), "0 Followers");
    takePicture ("no-followers");
    choose ("Close User Profiles List");

    // The reply is well-formed JSON, but an object where the list is read from an array, so the
    // failure arises in reading it.
    server.route ("GET", "/v1/user_following/followees/", jsonReply (Json::object()));
    clickButton (page(), "2 Following");
    EXPECT_EQ (answerAlert ("OK"), "User Following Data Action Failed: Failed parsing response");
}

TEST_F (Profiles, ACreatorsTileFollowsAndOpensTheProfile)
{
    scrollTo (700);
    auto& creator = getChild<UserProfileItem> (window());
    clickAndSettle (creator, "Following");
    takePicture ("top-artists");
    EXPECT_TRUE (getShownTexts (creator).contains ("3 Followers"));

    click (creator);
    settle();
    EXPECT_EQ (page().getUser().name, "mara_vale");
}

TEST_F (Profiles, ACreatorsTileRunsItsRowsPastItsEdge)
{
    for (const double scale : { 0.5, 0.75, 1.0 })
    {
        window().setScale (scale);
        settle();
        scrollTo ((int) (700 * scale));
        auto& creator = getChild<UserProfileItem> (window());

        // A tile is laid out on 880 units of its own width; its rows are 55613 wide, and the tile cuts them.
        const double s = creator.getWidth() / 880.0;

        for (const auto* name : { "Followers", "Presets" })
        {
            const auto& row = getByText<juce::Label> (creator, name);
            // Each edge is rounded outwards by itself, so the width is not simply the scaled width
            // rounded up. For a tile 264 wide, s is 0.3: the edges 34.5 and 16718.4 become 34 and
            // 16719, which gives 16685, while 55613 * 0.3 alone would give 16684.
            EXPECT_EQ (row.getWidth(), (int) std::ceil ((115 + 55613) * s) - (int) std::floor (115 * s)) << name;
            EXPECT_GT (row.getRight(), creator.getWidth()) << name;
        }

        // The name's row alone ends a little past its text.
        const auto& author = getByText<juce::Label> (creator, "Author");
        // The text width and the scaled margin are cut to whole pixels separately: a text 41.7
        // wide in a tile of 440 gives 41 + 10 + 15 = 66.
        EXPECT_EQ (author.getWidth(), (int) getTextWidth (author.getFont(), author.getText()) + 10
                                          + (int) (30 * creator.getWidth() / 880.0));

        takePicture ("top-artists-" + juce::String (juce::roundToInt (scale * 100)));
    }
}

TEST_F (Profiles, TheArtistsRowHasOneCardForEachRunOfAnAuthorUpToSix)
{
    juce::Array<LumenEntity> items;

    // Neighbouring items of one author form a run, and an author who returns later starts another.
    // The runs here are a, b, a, c, d, the long name and f; f is the seventh and gets no card.
    for (const auto* author : { "a", "a", "b", "a", "c", "d", "a_name_of_twenty_five_b.x", "f" })
    {
        items.add ({});
        items.getReference (items.size() - 1).userName = author;
    }

    ProfileSearchResultsView artists (window());
    artists.setCards (items);
    // The long name of 25 characters reads as its first 24, the last of them a dot, followed by
    // three more dots.
    EXPECT_EQ (getShownTexts (artists).joinIntoString (" "), "Artists a b a c d a_name_of_twenty_five_b....");

    typeInto (getChild<DiscoverSearchBar> (window()), "tracking");
    ASSERT_TRUE (pumpUntil ([&] { return count<ProfileCard> (window()) > 0; }));
    takePicture ("artist-cards");
    click (getChild<ProfileCard> (window()));
    settle();
    EXPECT_EQ (window().getCurrentView(), View::otherProfile);
}

TEST_F (Profiles, EditsAreSavedDiscardedOrRolledBack)
{
    clickButton (open(), "Edit");
    const int greenBefore = countGreenPixels();
    offerPicture();
    clickAndSettle (page(), "Change");
    clickAndSettle (page(), "Change");
    takePicture ("profile-editing");
    EXPECT_GT (countGreenPixels(), greenBefore + 3000);
    clickButton (page(), "Discard");
    EXPECT_EQ (countGreenPixels(), greenBefore);

    clickButton (page(), "Edit");
    clickAndSettle (page(), "Save");
    // Saving without a change ends the editing and sends nothing; no earlier step of this test has
    // saved either.
    EXPECT_TRUE (server.getRequests ("/v1/user_info").empty());

    clickButton (page(), "Edit");
    clickAndSettle (page(), "Change");
    typeInto (get (page(), "User Bio"), "Tape only");

    // A reply for the list does not end the editing.
    manager().sendActionMessage (LumenMessages::listNeedsUpdate);
    settle();
    clickAndSettle (page(), "Save");
    expectUploadedPicture (220);

    // Refused only after one accepted save, so that there is a stored bio to return to. The page
    // must show it instead of Lost, with the editing ended.
    server.route ("POST", "/v1/user_info", makeRefusal());
    clickButton (page(), "Edit");
    typeInto (get (page(), "User Bio"), "Lost");
    clickButton (page(), "Save");
    EXPECT_EQ (answerAlert ("Close"), "Error: Not today");
    EXPECT_TRUE (shows ("Tape only") && shows ("Edit"));
}

TEST_F (Profiles, TheOwnPageShowsOneEntryForTheStateOfMonetisation)
{
    using enum LumenMonetisationState;

    const std::tuple<std::optional<LumenMonetisationState>, bool, juce::String> cases[] = {
        { std::nullopt, false, "" },          { std::nullopt, true, "Dashboard" },
        { nonEligible, true, "Dashboard" },   { eligible, true, "Monetize my tones" },
        { requestPending, true, "Pending" },  { enabled, true, "My dashboard" },
        { manualSuspend, true, "Suspended" },
    };

    for (const auto& [state, showDashboard, expected] : cases)
    {
        LumenUserInfo user;
        user.name = "tom_okafor";
        user.monetisationState = state;
        user.showDashboard = showDashboard;
        UserProfileComponent own (user, window());

        // All five labels are tried in each case, so a second entry beside the right one fails
        // too. Whole strings are compared, case included: "My dashboard" does not count as
        // "Dashboard". Where nothing is expected, none may appear.
        for (const auto* entry : { "Dashboard", "Monetize my tones", "Pending", "My dashboard", "Suspended" })
            EXPECT_EQ (getShownTexts (own).contains (entry), expected == entry) << entry << " for " << expected;
    }
}

TEST_F (Profiles, MonetisationReportsEachFailureAndALongFaqScrolls)
{
    const auto longText = juce::String::repeatedString ("## A question\n\nIts answer, at some length.\n\n", 40);
    clickButton (open(), "Monetize my tones");

    // The FAQ and the terms are both loaded from this path, so one route refuses both and the
    // alerts must tell them apart.
    server.route ("GET", "/v1/eula", makeRefusal());
    choose ("Click here to learn more");
    EXPECT_EQ (answerAlert ("OK"), "Error: Failed to load FAQ content. Not today");
    choose ("Start earning");
    EXPECT_EQ (answerAlert ("OK"), "Error: Failed to load Terms of Service. Not today");

    server.route ("GET", "/v1/eula", jsonReply ({ { "contents", longText.toStdString() } }));
    clickButton (page(), "Monetize my tones");
    choose ("Click here to learn more");
    ASSERT_TRUE (pumpUntil ([&] { return count<juce::CallOutBox> (*editor) == 1; }));
    takePicture ("faq");

    auto& faq = getChild<juce::Viewport> (getChild<juce::CallOutBox> (*editor));
    EXPECT_TRUE (faq.canScrollVertically());
    EXPECT_TRUE (editor->getScreenBounds().contains (faq.getScreenBounds()));
    // The box takes no Escape in its first 200 ms while the mouse is over what it points at.
    pumpFor (250);
    pressKey (*editor, juce::KeyPress::escapeKey);

    choose ("Start earning");
    auto& terms = alertWith ("Scroll to Bottom");
    moveMouse (terms);
    // The accept button cannot be found until the terms are scrolled to their end. Here the
    // viewport is moved directly; the test of the closing editor presses "Scroll to Bottom"
    // instead.
    EXPECT_EQ (findByText (terms, "Accept & Continue"), nullptr);
    getChild<juce::Viewport> (terms).setViewPositionProportionately (0.0, 1.0);
    moveMouse (get (terms, "Terms of Service Agreement"));
    takePicture ("terms");

    server.route ("POST", "/v1/users/enable_monetization", makeRefusal());
    choose ("Accept & Continue");
    EXPECT_EQ (answerAlert ("Close"), "Error: Failed to enable monetization. Not today");
    EXPECT_TRUE (openedLinks.isEmpty());
}

TEST_F (Profiles, TheEditorMayCloseDuringAnyRequestOrPopup)
{
    // The buttons lead, in order, to a request on the path beside them. "Change" has to precede
    // "Save", since an unchanged profile sends nothing.
    const std::pair<std::vector<const char*>, const char*> cases[] = {
        { { "0 Followers" }, "/v1/user_following/followers/" },
        { { "Edit", "Change", "Save" }, "/v1/user_info" },
        { { "Monetize my tones", "Click here to learn more" }, "/v1/eula" },
        { { "Monetize my tones", "Start earning", "Scroll to Bottom", "Accept & Continue" },
          "/v1/users/enable_monetization" },
    };

    offerPicture();

    for (const auto& [buttons, path] : cases)
    {
        for (const auto& reply : { jsonReply (Json::array()), Reply::stalled() })
        {
            open();
            // Cleared after the profile has opened, so that the wait below cannot end on a request
            // made by the opening itself.
            server.clearRequests();
            server.route ("", path, reply);

            for (const auto* text : buttons)
            {
                ASSERT_TRUE (pumpUntil ([&] { return findByText<juce::Button> (*editor, text) != nullptr; })) << text;
                clickButton (*editor, text);
            }

            ASSERT_TRUE (pumpUntil ([&] { return ! server.getRequests (path).empty(); })) << path;
            // The request has reached the server, but its reply may be unhandled or still hanging.
            // Pumping then runs whatever was queued for the closed editor, and none of it may
            // raise an alert.
            editor.reset();
            pumpPendingMessages();
            EXPECT_EQ (findAlert(), nullptr) << path;

            // Takes back the one route added in this round, before the new editor sends requests;
            // otherwise it would remain for later rounds.
            server.removeLastRoute();
            openEditor();
        }
    }
}

TEST_F (Profiles, TheFollowerListShowsEveryRowInASmallWindow)
{
    Json fans = Json::array();

    for (int fan = 1; fan <= 10; ++fan)
        fans.push_back ({ { "name", "fan_" + std::to_string (fan) }, { "num_followers", 0 } });

    // The button still says "4 Followers", as the ten fans reach only the list's own request.
    server.route ("GET", "/v1/user_following/followers/", jsonReply (fans));

    for (const double scale : { 0.5, 0.75, 1.0 })
    {
        window().setScale (scale);
        clickAndSettle (open ("mara_vale"), "4 Followers");
        auto& alert = alertWith ("Followers");
        auto& list = getChild<UserProfilesList> (alert);
        auto& viewport = getChild<juce::Viewport> (list);
        const auto rows = findChildren<UserProfileListItem> (list);
        ASSERT_EQ (rows.size(), 10u);

        // The list keeps its width, and its height where the alert has room for it.
        EXPECT_EQ (list.getWidth(), 384) << scale;
        EXPECT_TRUE (alert.getLocalBounds().contains (list.getBounds())) << scale;

        if (scale == 1.0)
        {
            EXPECT_EQ (list.getHeight(), 456);
        }

        // Scrolled to each row in turn, it is seen whole, in the list's view and inside the alert.
        const auto seen = alert.getLocalArea (&viewport, viewport.getLocalBounds());

        for (auto* row : rows)
        {
            // The viewport stops at the end of its content, so the last rows may stay below the
            // top; they need only lie within the view.
            viewport.setViewPosition (0, row->getY());
            const auto shown = alert.getLocalArea (row, row->getLocalBounds());
            EXPECT_TRUE (seen.contains (shown) && alert.getLocalBounds().contains (shown))
                << row->getName() << " at " << shown.toString() << " of " << seen.toString() << ", scale " << scale;
        }

        renderToPng (*editor, "exchange-followers-" + juce::String (juce::roundToInt (scale * 100)));
        choose ("Close User Profiles List");
    }
}
