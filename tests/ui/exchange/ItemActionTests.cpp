/*
 * Drives what a user can do with an item in the exchange: download, audition, bookmark, delete and
 * open its details. The tests start on a list of the search "warm", act on a tile or popup, answer
 * the alerts in the order they appear, and then check the tile's marks, the saved programs and the
 * requests the server received. Routes set in a test replace the service's answers to provoke
 * refusals, broken files or stalled requests. An alert has to be answered before the next step,
 * because it is modal.
 */
#include "korvex/product/keys/ProgramKeys.h"
#include "ui/exchange/ExchangeWindowFixture.h"
#include "ui/exchange/items/ItemDetailsViews.h"

using namespace exchange_test;
using namespace support;

namespace
{
struct ItemActions : ExchangeWindowFixture
{
    // Opening the list from the home view gives it a Back button, which several tests use to reach
    // the rows there.
    ItemActions()
    {
        openDiscover();
        openList (LumenSortOrder::oldest, "warm");
    }

    // Returns once another alert has replaced the name dialog, be it a question, an error or the
    // progress of a request. That alert is still open, and the caller has to deal with it. An
    // empty folder name types nothing and so accepts the dialog's suggestion.
    static void saveInto (juce::Component& view, const juce::String& folderName)
    {
        clickButton (view, "Download");
        auto* dialog = waitForAlert ("Download Trace");
        ASSERT_NE (dialog, nullptr);
        typeText (*dialog, folderName);
        pressKey (*dialog, juce::KeyPress::returnKey);
        ASSERT_TRUE (pumpUntil ([] { return findAlert() != nullptr && findAlert()->getName() != "Download Trace"; }));
    }

    // Programs are kept by type, so a trace is found only when asked for under the type it was
    // saved as. The result is null if there is none.
    const Halden::Program* findSaved (const std::string& folder, const std::string& name,
                                      ProgramType type = ProgramType::userTrace) const
    {
        return processor->bankStore->getManager (type).findProgram (folder, name);
    }

    static bool isOn (juce::Component& view, const char* widget)
    {
        return get<juce::Button> (view, widget).getToggleState();
    }
};
} // namespace

TEST_F (ItemActions, ADownloadFromThePopupIsSavedAndMarksTheTile)
{
    auto& warmVocal = tile ("Warm Vocal");
    // Copied before the download, because the tile is expected to show one more afterwards.
    const int countBefore = warmVocal.getEntity().downloadCount;

    click (warmVocal);
    // Leading dots, the colon and the trailing spaces are removed, which leaves "My Finds" as the
    // folder.
    saveInto (getChild<LumenItemDetailsView> (window()), "..My: Finds  ");
    EXPECT_EQ (answerAlert ("Yes"), "Download successful!: Open in My Library?");
    EXPECT_EQ (editor->calls.joinIntoString (","), "library");

    const auto* saved = findSaved ("My Finds", "Warm Vocal");
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getUserName(), "mara_vale");
    EXPECT_EQ (saved->getExchangeId(), warmVocal.getEntity().id);

    // Hidden components are searched as well: the popup has to be gone, not just out of sight.
    EXPECT_EQ (findChild<LumenItemDetailsView> (window(), Search::includeHidden), nullptr);
    EXPECT_TRUE (isOn (warmVocal, "Download"));
    EXPECT_TRUE (getShownTexts (warmVocal).contains (juce::String (countBefore + 1)));
}

TEST_F (ItemActions, TheDialogComesBackUntilTheFolderWillDo)
{
    // This save sets up the rest: the folder "Finds" now exists for the menu to offer, and it
    // holds a trace of the same name for the later clash.
    saveInto (tile ("Warm Vocal"), "Finds");
    answerAlert ("No");

    // Dots alone clean up to an empty name. The dialog then returns with the text as it was typed,
    // not as it was cleaned.
    saveInto (tile ("Warm Vocal"), "...");
    EXPECT_EQ (answerAlert ("OK"), "Error: Please enter folder name");

    auto* dialog = waitForAlert ("Download Trace");
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getTextEditorContents ("BankName"), "...");
    takePicture ("save-dialog");

    click (*dialog->getComboBoxComponent ("BankNameChoice"));
    ASSERT_TRUE (pumpUntil ([] { return ! getMenuItems().isEmpty(); }));
    ASSERT_TRUE (chooseMenuItem ("Finds"));
    ASSERT_TRUE (pumpUntil ([&] { return dialog->getTextEditorContents ("BankName") == "Finds"; }));
    // Choosing an existing folder fills in its name and locks the field.
    EXPECT_FALSE (dialog->getTextEditor ("BankName")->isEnabled());

    answerAlert ("Save");
    EXPECT_TRUE (answerAlert ("OK").startsWith ("Error: A trace named 'Warm Vocal' already exists"));
    answerAlert ("Cancel");
    // The one request belongs to the first save. Both the empty name and the name clash are caught
    // before anything is fetched.
    EXPECT_EQ (server.getRequests (downloadPath).size(), 1u);
}

TEST_F (ItemActions, AFolderIsSavedUnderItsNameWithEveryTrace)
{
    clickAndSettle (window(), "Back");
    auto& folder = get<LumenItem> (row ("Latest"), "Tracking Day");
    clickButton (folder, "Folder");

    auto* popup = findChild<TracePackDetailsView> (window());
    ASSERT_NE (popup, nullptr);
    EXPECT_TRUE (shows ("Pack Items (4):"));
    EXPECT_TRUE (shows ("Session Bass\nSession Drums\nSession Guitar\nSession Vocal"));
    // The popup ends 10 short of the window's width of 1403. Its height follows from the four item
    // lines: (35 * 4 + 313) / 2 = 226. Its vertical position is left out of the comparison.
    EXPECT_EQ (popup->getBounds().withY (0), juce::Rectangle (1403 - 425 - 10, 0, 425, 226));
    takePicture ("folder-details");

    // With no name typed, the folder's own name is used for the save.
    saveInto (*popup, "");
    answerAlert ("No");
    // One download spreads over several managers: each of these traces lands in the one for its
    // type, under the same folder name.
    EXPECT_NE (findSaved ("Tracking Day", "Session Vocal"), nullptr);
    EXPECT_NE (findSaved ("Tracking Day", "Session Bass", ProgramType::compressorTrace), nullptr);
    EXPECT_NE (findSaved ("Tracking Day", "Session Guitar", ProgramType::tracerModel), nullptr);
}

TEST_F (ItemActions, AClickOutsideAPopupOnlyClosesIt)
{
    click (tile ("Warm Vocal"));
    // The popup is modal, so this click may close it but must not reach the button. Had it done
    // so, the name dialog would now be open and modal, and the wait below would fail.
    click (get (tile ("Warm Drums"), "Download"));
    EXPECT_TRUE (pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
}

TEST_F (ItemActions, ANameFromTheExchangeIsMadeLegalForTheCheckAndTheSave)
{
    const auto id = tile ("Warm Vocal").getEntity().id;
    // The item keeps its id and gets a name full of path characters. The message on the next line
    // makes the open list fetch again and so show the new name.
    server.route ("GET", "/v1/presets", jsonReply (makePage (Json::array ({ makeItem (id, "../../Up: out") }))));
    processor->lumenManager.sendActionMessage (LumenMessages::listNeedsUpdate);
    settle();

    saveInto (tile ("../../Up: out"), "Finds");
    answerAlert ("No");
    EXPECT_NE (findSaved ("Finds", "Up out"), nullptr);

    // The clash is found only if the check uses the same cleaned name as the save. Compared raw,
    // "../../Up: out" would match nothing on disk.
    saveInto (tile ("../../Up: out"), "Finds");
    EXPECT_TRUE (answerAlert ("OK").contains ("'Up out' already exists"));
}

TEST_F (ItemActions, EachFailureOfADownloadOrAuditionHasItsText)
{
    server.route ("GET", "/junk", Reply::file ("not a trace"));
    const auto pointTo = [] (const std::string& address) { return jsonReply ({ { "url", address } }); };

    // Reply, expected alert, and whether the tile is marked as downloaded afterwards. A refusal or
    // unusable address leaves the mark off; once a usable address has arrived the download counts,
    // even if the file is missing or unreadable. Marks are not reset between rounds, so the
    // uncounted cases come first.
    const std::tuple<Reply, const char*, bool> cases[] = {
        { makeRefusal(), "Error: Not today", false },
        { pointTo (""), "Error: Invalid response", false },
        { pointTo ("file:///trace.json"), "Error: Invalid response", false },
        { pointTo (service.getAddress() + "/files/none"), "Error: Error while downloading Trace.", true },
        { pointTo (service.getAddress() + "/junk"), "Error: Error while parsing downloaded Trace.", true },
    };

    for (const auto& [reply, text, isCounted] : cases)
    {
        server.route ("", downloadPath, reply);
        saveInto (tile ("Warm Vocal"), "Finds");
        EXPECT_EQ (answerAlert ("OK"), text);
        EXPECT_EQ (isOn (tile ("Warm Vocal"), "Download"), isCounted);

        // An audition fetches through the same path and fails with the same texts.
        clickButton (tile ("Warm Vocal"), "Audition");
        EXPECT_EQ (answerAlert ("OK"), text);
    }

    EXPECT_EQ (findSaved ("Finds", "Warm Vocal"), nullptr);
    EXPECT_FALSE (isOn (tile ("Warm Vocal"), "Audition"));
}

TEST_F (ItemActions, AFolderWhoseAddressesDoNotMatchItsTracesIsNotFetched)
{
    clickAndSettle (window(), "Back");
    // One address for a folder of four traces: they cannot be paired up, so the whole reply is
    // refused and not even the one address is fetched.
    server.route ("POST", downloadPath, jsonReply ({ { "urls", { service.getAddress() + "/one" } } }));

    saveInto (tile ("Tracking Day"), "");
    EXPECT_EQ (answerAlert ("OK"), "Error: Invalid response");
    EXPECT_TRUE (server.getRequests ("/one").empty());
}

TEST_F (ItemActions, AnAuditionLoadsTheTraceAndMarksOnlyItsTile)
{
    EXPECT_EQ (findByText (tile ("Warm Bass"), "Audition"), nullptr) << "A compressor cannot be auditioned";

    // The first audition is there to be replaced: its mark has to go when the second trace is
    // loaded.
    clickAndSettle (tile ("Warm Drums"), "Audition");
    clickAndSettle (tile ("Warm Vocal"), "Audition");

    EXPECT_EQ (processor->currentProgram.getExchangeId(), tile ("Warm Vocal").getEntity().id);
    EXPECT_TRUE (isOn (tile ("Warm Vocal"), "Audition"));
    EXPECT_FALSE (isOn (tile ("Warm Drums"), "Audition"));
    EXPECT_FALSE (isOn (tile ("Warm Vocal"), "Download"));
    // A single trace is asked for with GET; the folder test above routes POST for the same path.
    EXPECT_EQ (server.getRequests (downloadPath).back().verb, "GET");
}

TEST_F (ItemActions, ARefusedBookmarkOrDeleteChangesNothing)
{
    server.route ("POST", "/v1/actions/bookmark/", makeRefusal());
    clickButton (tile ("Warm Vocal"), "Bookmark");
    EXPECT_EQ (answerAlert ("OK"), "Item Bookmark Failed: Not today");
    EXPECT_FALSE (isOn (tile ("Warm Vocal"), "Bookmark"));

    server.route ("DELETE", "/v1/presets/", makeRefusal());
    clickButton (tile ("Warm Drums"), "Delete");
    // Two alerts follow each other: the question is confirmed first, and the refusal appears once
    // the service has replied.
    answerAlert ("Yes");
    EXPECT_EQ (answerAlert ("OK"), "Item Delete Failed: Not today");
    EXPECT_TRUE (shows ("Warm Drums"));
}

TEST_F (ItemActions, OnlyOnesOwnItemCanBeDeletedAndThenLeavesTheList)
{
    // The button is missing from another author's tile, so there is nothing to click, not even a
    // disabled button.
    EXPECT_EQ (findByText (tile ("Warm Vocal"), "Delete"), nullptr);

    clickButton (tile ("Warm Drums"), "Delete");
    EXPECT_EQ (answerAlert ("Yes"), "Warning: Are you sure you want to delete item from Discover?");
    settle();
    EXPECT_FALSE (shows ("Warm Drums"));
    EXPECT_TRUE (shows ("Warm Vocal"));
}

TEST_F (ItemActions, TheEditorMayCloseDuringAnyRequestOrDialog)
{
    // Each entry leaves something modal open, either a stalled request or a dialog waiting for an
    // answer. They rely on the "warm" list being shown, which is why the loop rebuilds it after
    // each round.
    const std::function<void()> starts[] = {
        [this] { clickButton (window(), "Back"); },
        [this] { window().showUserProfile ("mara_vale"); },
        [this] { clickButton (tile ("Warm Vocal"), "Bookmark"); },
        [this] { clickButton (tile ("Warm Vocal"), "Audition"); },
        [this] { saveInto (tile ("Warm Vocal"), "Finds"); },
        [this] { clickButton (tile ("Warm Vocal"), "Download"); },
        [this] { clickButton (tile ("Warm Drums"), "Delete"); },
        [this] { click (tile ("Warm Vocal")); },
    };

    for (const auto& start : starts)
    {
        // Stalls the service's replies, so that the editor is closed while the request is still
        // under way.
        server.route ("", "/v1/", Reply::stalled());
        start();
        EXPECT_NE (juce::Component::getCurrentlyModalComponent(), nullptr);

        editor.reset();
        // Delivers what was still queued for the closed editor; none of it may touch the destroyed
        // window or leave a modal component behind.
        pumpPendingMessages();
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);

        // Without this the new editor's own requests would stall as well.
        server.removeLastRoute();
        openEditor();
        openDiscover();
        openList (LumenSortOrder::oldest, "warm");
    }
}

TEST_F (ItemActions, OnlyAPacksPopupStopsGrowingAtTenLines)
{
    // Twelve lines of details, and a pack of twelve items.
    auto trace = makeItem ("long", "Long Notes");
    // Supplies eight of the twelve lines; the rest come from the other details of the item.
    trace["entity_metadata"] = { { ProgramKeys::traceEffect, "1\n2\n3\n4\n5\n6\n7\n8" } };
    auto pack = makeItem ("pack", "Big Pack");
    pack["entity_type"] = "folder_type";

    for (int i = 0; i < 12; ++i)
        pack["children_presets"].push_back ({ { "id", "c" + std::to_string (i) },
                                              { "name", "Child " + std::to_string (i) },
                                              { "entity_type", "full_signal_chain" } });

    server.route ("GET", "/v1/presets", jsonReply (makePage (Json::array ({ trace, pack }))));
    // The list on screen was fetched before the route was set, so a new one is opened.
    clickAndSettle (window(), "Back");
    openList (LumenSortOrder::newest);

    click (tile ("Long Notes"));
    auto* details = findChild<LumenItemDetailsView> (window());
    ASSERT_NE (details, nullptr);
    // All twelve lines count: (420 + 313) / 2 = 366.
    EXPECT_EQ (details->getHeight(), (35 * 12 + 313) / 2);
    takePicture ("long-details");
    pressKey (window(), juce::KeyPress::escapeKey);
    ASSERT_TRUE (
        pumpUntil ([&] { return findChild<LumenItemDetailsView> (window(), Search::includeHidden) == nullptr; }));

    clickButton (tile ("Big Pack"), "Folder");
    auto* items = findChild<TracePackDetailsView> (window());
    ASSERT_NE (items, nullptr);
    // The pack also has twelve lines, but only ten count: 350 is 10 * 35, which gives 331 instead
    // of 366.
    EXPECT_EQ (items->getHeight(), (350 + 313) / 2);
}
