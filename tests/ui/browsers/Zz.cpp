/*
 * Draws browser views to PNG files at two small scales and times one of them with a large bank.
 * Neither test asserts anything itself: the pictures and the printed laps are there to be looked
 * at. Calls to tick separate the steps, so that each change is handled before the next step or
 * picture.
 */
#include "ui/browsers/BrowserTest.h"
using namespace support;
struct Zz : BrowserTest
{
};
TEST_F (Zz, Small)
{
    fillLibrary();
    for (double s : { 0.5, 0.75 })
    {
        auto n = juce::String (s * 100, 0);
        // The sizes are products of s: at 0.5 they are 577 by 219.
        views->presets.setSize (1154 * s, 438 * s);
        views->showUserPresetBrowser (true, true);
        tick();
        if (s < 0.6)
            clickButton (views->presets, "Toggle browser filter view");
        tick();
        renderToPng (views->presets, "z-presets" + n);
        views->favourites.setSize (1154 * s, 438 * s);
        views->showOnly (&views->favourites);
        tick();
        renderToPng (views->favourites, "z-fav" + n);
        views->showOnly (nullptr);
        views->tabs.setScaleAndPosition (0, 0, s);
        views->togglePresetTabs (0);
        tick();
        findChild<UserPresetsTreeView> (views->tabs)->rebuildTree ("Rock");
        tick();
        tick();
        renderToPng (views->tabs, "z-tabs" + n);
        views->tabs.setVisible (false);
        views->search.setScaleAndPosition (558, 14, s);
        auto& f = *findChild<IconTextEditor> (views->search);
        click (f);
        typeText (f, "Lead");
        tick();
        renderToPng (views->search, "z-search" + n);
        views->search.closeAndClear();
    }
}
TEST_F (Zz, Big)
{
    for (int i = 0; i < 2000; ++i)
        store (ProgramType::userPreset, "Rock", "P" + std::to_string (i));
    // The clock starts after the 2000 programs are stored, so no lap includes storing them. Each
    // lap restarts it and covers only the steps since the one before.
    auto t = std::clock();
    auto lap = [&] (const char* n)
    {
        std::cout << "LAP " << n << " " << (std::clock() - t) / 1000 << " ms\n";
        t = std::clock();
    };
    tick();
    lap ("messages");
    views->togglePresetTabs (0);
    tick();
    lap ("show");
    findChild<UserPresetsTreeView> (views->tabs)->rebuildTree ("Rock");
    tick();
    tick();
    lap ("rebuild");
    render (views->tabs);
    lap ("paint");
}
