/*
 * Works the global search as a user does: text is typed into the field, the result tree is read
 * line by line, and lines are clicked by their index. The expected lines and counts follow from
 * the programs in the filled library, so a change there shifts them. A null tree stands for closed
 * results. Searches of the exchange run on a thread pool, so those tests wait until a reply or an
 * empty pool is seen. The last test leaves the field out and calls the local search directly.
 */
#include "ui/browsers/BrowserTest.h"

using namespace support;
using Key = juce::KeyPress;

namespace
{
struct GlobalSearch : BrowserTest
{
    IconTextEditor& getField() const { return getChild<IconTextEditor> (views->search); }
    MyTreeView* findTree() const { return findChild<MyTreeView> (views->search); }

    void searchFor (const juce::String& text)
    {
        // The click gives the field the focus. Typing adds to text that is already there.
        click (getField());
        typeText (getField(), text);
        tick();
    }

    Texts getLines() const
    {
        Texts lines;

        // The tree is looked up anew for each row, and with no tree the result is empty. A line
        // holds the title, "@" and the label, as in "Jazz@(My Presets)"; sections and single
        // programs have no label.
        for (int row = 0; findTree() != nullptr && row < findTree()->getNumRowsInTree(); ++row)
            lines.push_back (findTree()->getItemOnRow (row)->getUniqueName().toStdString());

        return lines;
    }

    void clickLine (int row)
    {
        auto* tree = findTree();
        ASSERT_TRUE (tree != nullptr && tree->getItemOnRow (row) != nullptr) << "No line " << row;
        // The index counts the lines as they are now, from 0, and changes when a folder above is
        // opened or closed. The offset moves the point from the row's corner into the row.
        click (*tree, tree->getItemOnRow (row)->getItemPosition (true).getPosition().translated (50, 10));
        tick();
    }

    void connectExchange()
    {
        signIn();
        // The actions only record what was chosen: a user with "user " in front, an item by its
        // bare name.
        views->search.setExchangeActions ({ [this] (const std::string& user) { calls.push_back ("user " + user); },
                                            [this] (const LumenEntity& item) { calls.push_back (item.name); } });
    }

    bool hasDiscoverSection() const { return std::ranges::count (getLines(), "Discover@") > 0; }

    Texts calls;
};
} // namespace

TEST_F (GlobalSearch, ShowsTwoOfEachLevelUntilAskedForMoreAndLoadsOnAClick)
{
    fillLibrary();
    store (ProgramType::userPreset, "Rock", "Solo Lead");
    searchFor ("Lead");

    // Four presets contain "Lead": one in Jazz and three in Rock. Rock shows two of them, which
    // leaves one for the last line.
    EXPECT_EQ (getLines(), (Texts { "My Presets@", "Jazz@(My Presets)", "Jazz Smooth Lead@", "Rock@(My Presets)",
                                    "Rock Lead 10@", "Rock Lead 9@", "@Show 1 more" }));
    EXPECT_NE (findByText (views->search, "My Presets (4)"), nullptr);

    // Closing Jazz removes the line of "Smooth Lead", so "Show 1 more" moves from index 6 to 5.
    // The click on 5 then puts "Solo Lead" in its place.
    clickLine (1);
    clickLine (5);
    EXPECT_EQ (getLines(), (Texts { "My Presets@", "Jazz@(My Presets)", "Rock@(My Presets)", "Rock Lead 10@",
                                    "Rock Lead 9@", "Rock Solo Lead@" }));

    clickLine (5);
    EXPECT_EQ (processor->currentProgram.getName(), "Solo Lead");
    EXPECT_EQ (findTree(), nullptr);
    EXPECT_TRUE (getField().isEmpty());
}

TEST_F (GlobalSearch, FollowsChangesOfTheLibraryDuringASearchAndBetweenSearches)
{
    fillLibrary();
    searchFor ("Zith");
    EXPECT_EQ (getLines(), Texts {});
    EXPECT_NE (findByText (views->search, "All"), nullptr) << "The empty sections stay, and so does the bar";
    // A section without results gets no button with a zero count.
    EXPECT_EQ (findByText (views->search, "My Presets (0)"), nullptr);
    EXPECT_EQ (views->search.getHeight(), 487);

    store (ProgramType::userPreset, "Folk", "Zither");
    tick();
    // Added to "Zith", this makes "Zither", which was stored while the search was open.
    typeText (getField(), "er");
    tick();
    EXPECT_EQ (getLines(), (Texts { "My Presets@", "Folk@(My Presets)", "Folk Zither@" }));
    EXPECT_NE (findByText (views->search, "All"), nullptr);
    EXPECT_EQ (views->search.getHeight(), 487);

    // Edited texts are saved without a message, and found without leaving the field.
    auto& traces = getManager (ProgramType::userTrace);
    // A copy is edited, so the library changes with the save and not before. The last argument of
    // the save lets it replace the program of that name.
    auto trace = *traces.findProgram ("Gear", "'90s Drive");
    trace.setMetadataValue ("TraceNotes", "Banjo");
    ASSERT_EQ (traces.saveProgram (trace, "Gear", "'90s Drive", ProgramBankManager::updateExisting), "");
    tick();

    ASSERT_TRUE (getField().hasKeyboardFocus (false));
    // Emptied in place with a change notice and without a click, so the field is never left and
    // entered again.
    getField().setText ({}, true);
    typeText (getField(), "banjo");
    tick();
    EXPECT_EQ (getLines(), (Texts { "My Traces@", "Gear@(My Traces)", "Gear '90s Drive@" }));
}

TEST_F (GlobalSearch, IsWorkedByKeysAndNarrowedToASection)
{
    fillLibrary();
    searchFor ("r");
    renderToPng (views->search, "global-search");

    clickButton (views->search, "My Traces (1)");
    EXPECT_EQ (getLines(), (Texts { "My Traces@", "Gear@(My Traces)", "Gear '90s Drive@" }));
    clickButton (views->search, "All");
    // The focus returns to the field, where the keys below have to start.
    click (getField());

    // Down goes from the field into the results, and Up from the first line returns to the field.
    for (const auto key : { Key::downKey, Key::upKey })
        pressKey (*window, key);

    EXPECT_TRUE (getField().hasKeyboardFocus (false));

    for (const auto key : { Key::returnKey, Key::downKey })
        pressKey (*window, key);

    // A late reply from the exchange leaves the selection where it is.
    views->search.setSectionResults (SearchSections::discover, {}, 0);
    pressKey (*window, Key::returnKey);

    tick();
    EXPECT_TRUE (views->packs.isVisible()) << "The first row is the pack";

    searchFor ("r");
    // The point lies in the window to the left of the search, which starts at 558. A click there
    // closes the results and ends the modal state.
    click (*window, juce::Point (50, 900));
    EXPECT_EQ (findTree(), nullptr);
    EXPECT_FALSE (views->search.isCurrentlyModal());
}

TEST_F (GlobalSearch, AsksTheExchangeOnceTheTextRests)
{
    connectExchange();
    searchFor ("mara");
    ASSERT_TRUE (pumpUntil ([&] { return hasDiscoverSection(); }));
    tick();
    renderToPng (views->search, "global-search-discover");

    const auto item = getLines().at (2).substr (1);
    clickLine (2);
    EXPECT_EQ (calls, Texts { item });
}

TEST_F (GlobalSearch, DropsAReplyToATextThatIsGone)
{
    connectExchange();
    auto& pool = processor->lumenManager.getThreadPool();
    // Jobs left over from signing in must finish first, or they would be counted as the search's
    // job below.
    ASSERT_TRUE (pumpUntil ([&] { return pool.getNumJobs() == 0; }));

    // Shared with the job, so the event outlives the test body if an assertion returns early. The
    // job then gives up after 30 seconds.
    const auto gate = std::make_shared<juce::WaitableEvent>();
    pool.addJob ([gate] { gate->wait (30000); });
    searchFor ("mara");
    // Two jobs are the one held at the gate and at least one from the search.
    ASSERT_TRUE (pumpUntil ([&] { return pool.getNumJobs() >= 2; }));

    // The search is ended while its request is outstanding. Once the gate opens and the pool is
    // empty, the tick delivers what the reply posted, and the results must stay closed.
    pressKey (*window, Key::escapeKey);
    gate->signal();
    ASSERT_TRUE (pumpUntil ([&] { return pool.getNumJobs() == 0; }));
    tick();
    EXPECT_EQ (findTree(), nullptr);
}

TEST_F (GlobalSearch, HandsOnEverySectionInItsOrderAndOpensAPackFromItsRow)
{
    fillLibrary();
    Texts sections;
    std::vector<GlobalSearchResultRow> packRows;

    const auto search = [&] (const std::string& query, bool packsOnly)
    {
        sections.clear();
        views->localSearch.getLocalSearchResults (
            query,
            [&] (std::string section, std::vector<GlobalSearchResultRow> rows, double score)
            {
                // The score is divided by 1e11 and cut to a whole number, so 9 stands for anything
                // from 9e11 to just below 1e12. The row count is read here because the rows may be
                // moved away next.
                sections.push_back (section + " " + std::to_string (rows.size()) + " "
                                    + std::to_string ((long long) (score / 1e11)));

                if (section == SearchSections::artistExpansions)
                    packRows = std::move (rows);
            },
            packsOnly);
    };

    search ("qqq", false);
    // Sections without a match are still handed on, with no rows and with falling scores that give
    // their order.
    EXPECT_EQ (sections, (Texts { "Artist Expansions 0 9", "My Presets 0 8", "My Traces 0 7" }));

    search ("air", true);
    EXPECT_EQ (sections, Texts { "Artist Expansions 1 9" });
    ASSERT_EQ (packRows.size(), 1u);
    // The text "air" matches a profile, yet the row is its pack, with the profile as the single
    // child.
    EXPECT_EQ (packRows[0].title + " " + packRows[0].sectionLabel, "Studio (Artist Expansions)");
    ASSERT_EQ (packRows[0].children.size(), 1u);
    EXPECT_EQ (packRows[0].children[0].title, "Studio Air");
    EXPECT_TRUE (packRows[0].children[0].sectionLabel.empty());

    // Another browser is shown first, so that the action has to switch and not merely find the
    // packs already visible.
    views->showOnly (&views->presets);
    packRows[0].action();
    EXPECT_TRUE (views->packs.isVisible());
    EXPECT_FALSE (views->presets.isVisible());
}
