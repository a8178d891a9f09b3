#include "exchange-standin/product/ProductContent.h"
#include "korvex/presets/PresetFixtures.h"
#include "lumen/ExchangeFixture.h"
#include "ui/editor/EditorTest.h"
#include "ui/exchange/account/AccountActions.h"
#include "ui/exchange/items/LumenItem.h"
#include "ui/exchange/monetization/MonetizationFlow.h"
#include "ui/exchange/profiles/ProfileChanges.h"
#include "ui/exchange/uploads/Uploads.h"

using namespace support;
using namespace exchange_test;

namespace
{
/** A plug-in with its editor open, signed in to the stand-in service. Its members are what the cases act on. */
struct Session
{
    Session()
    {
        EXPECT_EQ (manager.getAccountTokenProvider().signIn (tom, "secret"), "");
        showOnDesktop (editor);
    }

    ~Session() { closeEditor(); }

    // The processor hears of the closing before the window is deleted. Afterwards editor and
    // exchange refer to a deleted object, so only processor and manager may still be used. A
    // second call, such as the destructor's after a case has closed the editor, does nothing.
    void closeEditor()
    {
        if (window != nullptr)
            processor.editorBeingDeleted (window.get());

        window.reset();
    }

    /** Waits for the requests under way, and for those that their results start. */
    void settle()
    {
        // No running job is not enough by itself: a result may wait as a message and start the
        // next request when it is handled. Each round therefore handles messages first and then
        // waits for the jobs.
        for (int round = 0; round < 3; ++round)
        {
            pumpPendingMessages();
            EXPECT_TRUE (pumpUntil ([this] { return processor.getNumBackgroundJobs() == 0; }));
        }
    }

    void showDiscover()
    {
        editor.showLumenView (ExchangeViews::Page::discover);
        settle();
    }

    void showList()
    {
        showDiscover();
        exchange.showSearchResults (LumenSortOrder::oldest, "warm");
        settle();
    }

    void showProfile()
    {
        showDiscover();
        exchange.showUserProfile ("mara_vale");
        settle();
    }

    void clickOnTile (const juce::String& name, const juce::String& button)
    {
        clickButton (getByText<LumenItem> (exchange, name), button);
    }

    void typeInto (juce::Component& field, const juce::String& text)
    {
        click (field);
        typeText (editor, text);
    }

    // The order of these members matters: each is made from one above it, and as they are
    // destroyed in reverse, the processor outlives the window.
    KorvexProfilerAudioProcessor processor { createProductUserInterface() };
    LumenManager& manager = processor.lumenManager;
    std::unique_ptr<juce::AudioProcessorEditor> window { processor.createEditorIfNeeded() };
    KorvexProfilerAudioProcessorEditor& editor = dynamic_cast<KorvexProfilerAudioProcessorEditor&> (*window);
    LumenMainComponent& exchange = support::getChild<LumenMainComponent> (editor, support::Search::includeHidden);
};

// One request to be caught in flight. prepare brings the session to a view where the request can
// be made, start makes it, and path is how the service's log is searched for it. start is a plain
// function pointer, so the lambdas in the table cannot capture anything.
struct RequestCase
{
    const char* name;
    const char* path;
    void (Session::*prepare)();
    void (*start) (Session&);
};

void signInAgain (Session& session)
{
    showSignInDialog (
        session.manager, session.exchange, [] {}, mara);
    session.typeInto (*findAlert()->getTextEditor ("Password"), "secret");
    answerAlert ("Sign in");
}

void download (Session& session)
{
    session.clickOnTile ("Warm Vocal", "Download");
    typeText (getAlert ("Download Trace"), "Finds");
    pressKey (session.editor, juce::KeyPress::returnKey);
}

void deleteOwnItem (Session& session)
{
    session.clickOnTile ("Warm Drums", "Delete");
    pressKey (getAlert(), juce::KeyPress::returnKey);
}

void upload (Session& session)
{
    auto& traces = session.processor.bankStore->getManager (ProgramType::compressorTrace);
    ASSERT_EQ (traces.saveProgram (makeProgram (0.5f, ProgramValues::compressorPreset), "Rack", "Leveller"), "");

    // A copy of its own, shared with the upload, so that it does not depend on the bank's program
    // staying where it is.
    const auto trace = std::make_shared<Halden::Program> (*traces.findProgram ("Rack", "Leveller"));
    uploadProgramToLumen (session.manager, trace, session.exchange, {});
}

void searchInWindow (Session& session)
{
    session.typeInto (getChild<DiscoverSearchBar> (session.exchange), "warm");
}

void searchInHeader (Session& session)
{
    session.typeInto (getChild<IconTextEditor> (getChild<GlobalSearchComponent> (session.editor)), "warm");
}

void askAssistant (Session& session)
{
    auto& assistant = getChild<MixAssistantPopup> (session.editor, Search::includeHidden);
    session.editor.setAssistantVisible (true);

    const auto* chatbot = findChild<ChatbotComponent> (assistant, Search::includeHidden);
    // The assistant has to be ready before a question is typed.
    ASSERT_TRUE (pumpUntil ([&] { return chatbot->getState() == ChatbotComponent::State::Ready; }));

    session.typeInto (getChild<juce::TextEditor> (assistant), "Hello");
    pressKey (assistant, juce::KeyPress::returnKey);
}

// Several entries share a path, and preparing a view may ask for it too; start() clears the log so
// that only the new request counts.
const RequestCase requestCases[] {
    { "SignIn", "/account/sign_in", &Session::showDiscover, signInAgain },
    { "Discover", "/v1/presets/multiple_with_discover", &Session::settle,
      [] (Session& session) { session.editor.showLumenView (ExchangeViews::Page::discover); } },
    { "List", "/v1/presets", &Session::showDiscover,
      [] (Session& session) { session.exchange.showSearchResults (LumenSortOrder::oldest, "warm"); } },
    { "Search", "/v1/presets", &Session::showDiscover, searchInWindow },
    { "QuickSearch", "/v1/presets", &Session::settle, searchInHeader },
    { "Bookmark", "/v1/actions/bookmark/", &Session::showList,
      [] (Session& session) { session.clickOnTile ("Warm Vocal", "Bookmark"); } },
    { "Audition", "/files/", &Session::showList,
      [] (Session& session) { session.clickOnTile ("Warm Vocal", "Audition"); } },
    { "Download", "/v1/actions/download/", &Session::showList, download },
    { "Delete", "/v1/presets/", &Session::showList, deleteOwnItem },
    { "Upload", "/v1/presets", &Session::showDiscover, upload },
    { "Unfollow", "/v1/user_actions/", &Session::showProfile,
      [] (Session& session) { clickButton (session.exchange, "Following"); } },
    { "ProfileChange", "/v1/user_info", &Session::showDiscover,
      [] (Session& session) { uploadProfileChanges (session.manager, session.exchange, {}); } },
    { "Terms", "/v1/eula", &Session::showDiscover,
      [] (Session& session) { fetchDocument (session.manager, session.exchange, "terms", {}, [] (auto&) {}); } },
    { "Assistant", "/chat", &Session::settle, askAssistant },
    { "Update", "/updates/version", &Session::settle,
      [] (Session& session) { session.editor.showSoftwareUpdateView(); } },
};

class Closing : public ViewTest
{
protected:
    Closing()
    {
        clearSessions();
        getServiceUrlFile().create();
        getServiceUrlFile().replaceWithText (service.getAddress());
        // The plug-in reads the service's address while it is built, so this comes after the file
        // is written.
        session.emplace();
    }

    ~Closing() override
    {
        // The session goes while the service and the home folder still exist, and messages it left
        // behind are handled before the stored sessions are cleared.
        session.reset();
        pumpPendingMessages();
        clearSessions();
    }

    static void expectNothingLeftOnScreen()
    {
        // Deletions and modal results may still be queued, so they are handled before anything is
        // counted.
        pumpPendingMessages();
        EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
        EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 0);
    }

    const ScratchHome home;
    standin::ExchangeService service { standin::makeProductContent() };
    std::optional<Session> session;
};

class ClosingDuringARequest : public Closing, public testing::WithParamInterface<RequestCase>
{
protected:
    // The base class has built the session by now. The preparation runs here, so a case that
    // changes a route in its body does not disturb it.
    ClosingDuringARequest() { std::invoke (GetParam().prepare, *session); }

    /** Returns as soon as the service has the request, which is before the view has the reply. */
    void start()
    {
        auto& server = service.getServer();
        // Requests made by the preparation must not be taken for the one that start makes.
        server.clearRequests();
        GetParam().start (*session);
        ASSERT_TRUE (pumpUntil ([&] { return ! server.getRequests (GetParam().path).empty(); }));
    }
};
} // namespace

INSTANTIATE_TEST_SUITE_P (Requests, ClosingDuringARequest, testing::ValuesIn (requestCases),
                          [] (const auto& test) { return test.param.name; });

TEST_P (ClosingDuringARequest, TheReplyFindsTheEditorGone)
{
    start();
    session->closeEditor();
    // The processor is still alive, so the reply does arrive, and its handler has to cope with a
    // view that is gone.
    session->settle();
    expectNothingLeftOnScreen();
}

TEST_P (ClosingDuringARequest, ThePluginGoesWithoutWaitingForAStalledReply)
{
    // Under Wine, which cannot cancel a request, the plug-in goes once the stall gives up: a second is well after the
    // close has started, and keeps the cases from waiting three seconds each.
    constexpr int stallUnderWineMs = 1000;
    // Set before start(), so that the request under test is the one that stalls.
    service.getServer().route ("", GetParam().path, Reply::stalled (stallUnderWineMs));
    start();
    // Takes the processor along with the editor, while the request has had no full reply.
    session.reset();
    expectNothingLeftOnScreen();
}

TEST_F (Closing, AnOpenAlertGoesWithTheEditorAndDoesNothing)
{
    auto& processor = session->processor;
    ASSERT_EQ (processor.bankStore->getUserPresetsManager().saveProgram (makeProgram (0.25f), "Mine", "Warm"), "");
    // In this mode, loading a preset asks first, which gives the alert that the case needs.
    processor.setSessionMetadataChecked (SessionKeys::tracerInRefineMode, true);

    session->editor.loadPreset ({ ProgramType::userPreset, "Mine", "Warm" });
    auto* alert = waitForAlert();
    ASSERT_NE (alert, nullptr);

    // The answer has been given, but is still on its way.
    alert->exitModalState (1);
    session->closeEditor();

    expectNothingLeftOnScreen();
    // The saved program was made with 0.25; a value still at 0.5 shows that the answer loaded
    // nothing.
    EXPECT_EQ (processor.currentProgram.getParameterValue (0), 0.5f);
}

TEST_F (Closing, AnOpenMenuGoesWithThePlugin)
{
    clickButton (getChild<HeaderComponent> (session->editor), "Routing");
    ASSERT_FALSE (getMenuItems().isEmpty());

    // The menu is a window of its own on the desktop, so it has to be dismissed when the plug-in
    // goes.
    session.reset();
    expectNothingLeftOnScreen();
}
