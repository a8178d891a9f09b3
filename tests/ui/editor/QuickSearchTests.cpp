/*
 * Types a search into the editor's global search and follows single results to a download and to
 * an author's profile. The service is a base class of the fixture, so its address is known when
 * the plug-in is built. The constructor signs in, opens the editor and types; each test then waits
 * for its line and clicks it.
 */
#include "exchange-standin/product/ProductContent.h"
#include "lumen/ExchangeFixture.h"
#include "ui/editor/EditorTest.h"

using namespace support;

namespace
{
/** A base, so that the service is there before the plug-in and outlives it. */
struct RunningService
{
    RunningService() { exchange_test::clearSessions(); }
    ~RunningService() { exchange_test::clearSessions(); }

    standin::ExchangeService service { standin::makeProductContent() };
};

class QuickSearch : private RunningService, public EditorTest
{
protected:
    QuickSearch() : EditorTest (service.getAddress())
    {
        // GoogleTest allows no fatal assertion in a constructor, hence EXPECT. Signing in comes
        // before the search is typed, so its results are those of a signed-in user.
        EXPECT_EQ (processor.lumenManager.getAccountTokenProvider().signIn (exchange_test::tom, "secret"), "");
        open();
        click (getChild<IconTextEditor> (find<GlobalSearchComponent>()));
        typeText (*editor, "warm vocal");
    }

    juce::TreeViewItem* findLine (const juce::String& text)
    {
        auto* tree = findChild<juce::TreeView> (find<GlobalSearchComponent>());

        // There may be no tree yet while the results are on their way. That gives null, as does a
        // text that no row contains, so callers can poll.
        for (int row = 0; tree != nullptr && row < tree->getNumRowsInTree(); ++row)
            if (tree->getItemOnRow (row)->getUniqueName().contains (text))
                return tree->getItemOnRow (row);

        return nullptr;
    }

    void clickLine (const juce::String& text)
    {
        ASSERT_TRUE (pumpUntil ([&] { return findLine (text) != nullptr; })) << text;

        // The tree places its rows in a message of its own, after the results that move them have arrived.
        pumpPendingMessages();
        // Pumping may have rebuilt the rows, so the line is looked up again and an earlier pointer
        // is not reused.
        ASSERT_NE (findLine (text), nullptr) << text;
        auto& line = *findLine (text);
        // The position is relative to the tree view. Moving 50 right and 10 down from the row's
        // corner puts the click inside the row.
        click (*line.getOwnerView(), line.getItemPosition (true).getPosition().translated (50, 10));
    }
};
} // namespace

TEST_F (QuickSearch, SavesATraceFromTheExchangeWhileItsWindowIsClosed)
{
    clickLine ("Warm Vocal");

    auto* dialog = waitForAlert ("Download Trace");
    ASSERT_NE (dialog, nullptr);
    // The dialog has to be visible even though the exchange window has not been opened.
    EXPECT_TRUE (dialog->isShowing());
    typeText (*dialog, "Finds");
    pressKey (*dialog, juce::KeyPress::returnKey);

    EXPECT_EQ (answerAlert ("Yes"), "Download successful!: Open in My Library?");
    EXPECT_TRUE (processor.bankStore->getUserTracesManager().containsProgram ("Finds", "Warm Vocal"));
    EXPECT_TRUE (editor->getPresetTabs().getPanel (ProgramType::userTrace).isShowing());
}

TEST_F (QuickSearch, OpensAnAuthorsProfileInTheExchangeWindow)
{
    clickLine ("mara_vale");

    auto& window = find<LumenMainComponent>();
    // The window may show before the profile has loaded, so both conditions are awaited together.
    ASSERT_TRUE (pumpUntil ([&] { return window.isShowing() && findByText (window, "mara_vale") != nullptr; }));
    ASSERT_TRUE (waitForProgressWindows());
    EXPECT_EQ (window.getCurrentView(), LumenMainComponent::ExchangeViewType::otherProfile);
    renderToPng (*editor, "editor-author");
}
