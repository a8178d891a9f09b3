/*
 * Draws the browsing views into PNG files at three scales and checks their layout on the way. A
 * browser is resized, ticked, checked for overlapping children and then drawn, so a clash is
 * reported even if nobody looks at the picture. Menus are drawn separately: a right click in the
 * test opens one, and the helper finds it as the modal component, draws it and closes it. The
 * steps of a test build on each other, since filters, search text and the selected tab stay as the
 * step before left them.
 */
#include "ui/browsers/BrowserTest.h"

using namespace support;

namespace
{
constexpr std::array scales { 0.5, 0.75, 1.0 };

/** At every scale the browsing views are drawn, to be looked at, and their controls keep clear of each other. */
struct Pictures : BrowserTest
{
    // Gives the file name suffix that keeps the scales from overwriting each other: 0.75 becomes
    // "-75" and 1.0 becomes "-100".
    static juce::String describe (double scale) { return "-" + juce::String (juce::roundToInt (scale * 100)); }

    static void setScale (TableBrowser& browser, double scale)
    {
        browser.setSize (juce::roundToInt (TableBrowser::designWidth * scale),
                         juce::roundToInt (TableBrowser::designHeight * scale));
    }

    // Names the child by its dynamic type, as a component need not have a name. The text depends
    // on the compiler, so it suits messages but not comparisons.
    static std::string describe (const juce::Component& child)
    {
        return typeid (child).name() + (" " + child.getBounds().toString()).toStdString();
    }

    /** The visible children of the view lie inside it, and no two of them overlap. */
    static void expectApart (juce::Component& view)
    {
        std::vector<juce::Component*> shown;

        // Hidden and empty children are left out, because they may share a place with a visible
        // one without harm.
        for (auto* child : view.getChildren())
            if (child->isVisible() && ! child->getBounds().isEmpty())
                shown.push_back (child);

        // Each pair is compared once, as the second index starts behind the first: three children
        // give 0-1, 0-2 and 1-2. Rectangles that merely touch at an edge do not intersect. The
        // checks are expectations, not assertions, so one run reports every clash.
        for (size_t first = 0; first < shown.size(); ++first)
        {
            EXPECT_TRUE (view.getLocalBounds().contains (shown[first]->getBounds()))
                << describe (*shown[first]) << " leaves " << view.getName() << " at width " << view.getWidth();

            for (auto second = first + 1; second < shown.size(); ++second)
                EXPECT_FALSE (shown[first]->getBounds().intersects (shown[second]->getBounds()))
                    << describe (*shown[first]) << " and " << describe (*shown[second]) << " overlap in "
                    << view.getName() << " at width " << view.getWidth();
        }
    }

    void renderBrowser (TableBrowser& browser, const juce::String& name)
    {
        for (const auto scale : scales)
        {
            setScale (browser, scale);
            // The tick comes between resizing and checking, so that messages posted by the resize
            // are delivered before the bounds are read.
            tick();
            expectApart (browser);
            renderToPng (browser, name + describe (scale));
        }

        // Back to full size, because the tests go on to click in the same browser, partly at fixed
        // points.
        setScale (browser, 1.0);
    }

    void renderOpenMenu (const juce::String& name) const
    {
        auto* menu = juce::Component::getCurrentlyModalComponent();
        // A failed assertion leaves this helper but not the test that called it, hence the
        // picture's name in the message.
        ASSERT_TRUE (menu != nullptr && menu->getName() == "menu") << name;
        renderToPng (*menu, name);
        juce::PopupMenu::dismissAllActiveMenus();
        // The pending messages are delivered here so that the menu is gone before the next right
        // click looks for a modal component.
        pumpPendingMessages();
    }
};
} // namespace

TEST_F (Pictures, OfTheEmptyTableBrowsers)
{
    // Before its first refresh, which comes before it is first shown: the table is not yet hidden behind the notice.
    PackBrowserComponent fresh (views->context);

    // There is no tick and no overlap check in this loop: a tick could bring on the first refresh,
    // and the table still lies where the notice is.
    for (const auto scale : scales)
    {
        fresh.setSize (juce::roundToInt (TableBrowser::designWidth * scale),
                       juce::roundToInt (TableBrowser::designHeight * scale));
        renderToPng (fresh, "pictures-packs-notice" + describe (scale));
    }

    for (auto* browser : views->getBrowsers())
    {
        views->showOnly (browser);
        renderBrowser (*browser, "pictures-empty-" + browser->getName());
    }
}

TEST_F (Pictures, OfTheTableBrowsers)
{
    signIn();
    fillLibrary();
    // One favourite of a trace type and one user preset, for the picture of the favourites at the
    // end.
    getManager (ProgramType::tracerModel).setProgramFavourited ("Gear", "Rack", true);
    getManager (ProgramType::userPreset).setProgramFavourited ("Rock", "Lead 10", true);

    auto& presets = views->presets;
    views->showUserPresetBrowser (true, true);
    tick();
    renderBrowser (presets, "pictures-presets");

    clickButton (presets, "Toggle browser filter view");
    click (getByText<BrowserFilterListComponent> (presets, "Color"), juce::Point (40, 30));
    // The filter and this text stay set through the three preset menus below, as nothing resets
    // the browser in between.
    presets.setSearchFieldText ("lead");
    tick();
    moveMouse (presets, getCell (presets, 1, 1));
    renderBrowser (presets, "pictures-presets-searched");

    rightClick (presets, getCell (presets, 1, 0));
    renderOpenMenu ("pictures-presets-menu");
    rightClick (getTable (presets).getHeader(), getCell (presets, 2, 0).withY (10));
    renderOpenMenu ("pictures-presets-header-menu");
    rightClick (getByText<BrowserFilterListComponent> (presets, "Folder").getHeader());
    renderOpenMenu ("pictures-presets-filter-menu");

    views->showTraceBrowser (true, TraceTypeMode::all, false, true);
    tick();
    renderBrowser (views->traces, "pictures-traces");

    views->showPackContents ("Studio");
    tick();
    clickButton (views->packs, "Toggle browser filter view");
    renderBrowser (views->packs, "pictures-packs");
    rightClick (views->packs, getCell (views->packs, 1, 0));
    renderOpenMenu ("pictures-packs-menu");

    views->showOnly (&views->favourites);
    tick();
    renderBrowser (views->favourites, "pictures-favourites");
}

TEST_F (Pictures, OfTheSearchAndThePresetTabs)
{
    fillLibrary();

    // Something found, and nothing.
    for (const auto& [text, name] : { std::pair { "lead", "pictures-search" }, { "qqq", "pictures-search-nothing" } })
    {
        for (const auto scale : scales)
        {
            // The scale is set before the click, so that the field is looked up and clicked where
            // the new size puts it.
            views->search.setScale (scale);
            click (getChild<IconTextEditor> (views->search));
            typeText (getChild<IconTextEditor> (views->search), text);
            tick();
            expectApart (views->search);
            renderToPng (views->search, name + describe (scale));
            // Typing adds to the text in the field. Without this the second scale would search for
            // "leadlead" and find nothing.
            views->search.closeAndClear();
            tick();
        }
    }

    // An empty folder, and one whose name is squeezed to fit.
    getManager (ProgramType::userPreset).createFolder ("Orchestral Textures and Cinematic Swells");
    tick();

    for (const auto tab : { 0, 1 })
    {
        views->togglePresetTabs (tab);
        tick();

        for (const auto scale : scales)
        {
            views->tabs.setScale (scale);
            tick();
            // The content of the current tab is checked, not the tabs component around it.
            expectApart (*views->tabs.getCurrentContentComponent());
            renderToPng (views->tabs, (tab == 0 ? "pictures-tabs-presets" : "pictures-tabs-traces") + describe (scale));
        }
    }

    // The offset of the right click below is in pixels at full scale. The loop ended on tab 1, so
    // the tree found here is the one with the traces.
    views->tabs.setScale (1.0);
    tick();
    auto& traceTree = getChild<UserPresetsTreeView> (views->tabs);
    rightClick (traceTree, getFolder (traceTree, "Gear").getItemPosition (true).getPosition().translated (300, 25));
    renderOpenMenu ("pictures-tabs-folder-menu");
}
