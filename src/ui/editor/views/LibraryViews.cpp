/*
 * Creates the table browsers and the preset tabs on one shared context, links them as broadcasters
 * and listeners, and places them for the editor's scale. The links come from a single list that
 * both the constructor and the destructor walk. tick() reaches each browser, but only those tab
 * panels that are on screen. On destruction the visibility of each browser goes into the
 * processor's session metadata.
 */
#include "ui/editor/views/LibraryViews.h"

#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "korvex/product/keys/SessionKeys.h"
#include "ui/editor/EditorGeometry.h"
#include "ui/look/styles/KorvexLookAndFeel.h"

// The context is declared before the tabs and browsers, so it is complete when they are built from
// it.
LibraryViews::LibraryViews (KorvexProfilerAudioProcessor& processor, BrowserHost& switchboard,
                            std::function<void()> exitHandler)
    : context { processor, processor, processor.lumenManager, processor.browserLayouts, switchboard },
      presetTabs (context, std::move (exitHandler), KorvexLookAndFeel::getAccentOrange())
{
    presetTabs.setDesignSize (EditorGeometry::pageWidth, EditorGeometry::pageHeight);

    for (const auto& [broadcaster, listener] : getSubscriptions())
        broadcaster->addActionListener (listener);
}

LibraryViews::~LibraryViews()
{
    for (const auto& [broadcaster, listener] : getSubscriptions())
        broadcaster->removeActionListener (listener);

    // The browsers are still alive here, as members are destroyed after this body. isVisible()
    // gives a browser's own flag, which a hidden parent does not turn to false.
    auto& processor = context.processor;
    processor.setSessionMetadataChecked (SessionKeys::packBrowserVisible, packBrowser.isVisible());
    processor.setSessionMetadataChecked (SessionKeys::traceBrowserVisible, traceBrowser.isVisible());
    processor.setSessionMetadataChecked (SessionKeys::userPresetBrowserVisible, userPresetBrowser.isVisible());
    processor.setSessionMetadataChecked (SessionKeys::favouritesBrowserVisible, favouritesBrowser.isVisible());
}

// Gives the same pairs at each call, so each listener added in the constructor is removed in the
// destructor.
std::vector<LibraryViews::Subscription> LibraryViews::getSubscriptions()
{
    return {
        // A browser follows what is selected in its panel.
        { &presetTabs.getPanel (ProgramType::userPreset), &userPresetBrowser },
        { &presetTabs.getPanel (ProgramType::userTrace), &traceBrowser },

        // The favourites follow every heart.
        { &packBrowser, &favouritesBrowser },
        { &traceBrowser, &favouritesBrowser },
        { &userPresetBrowser, &favouritesBrowser },
        { &presetTabs.getPanel (ProgramType::userPreset), &favouritesBrowser },
        { &presetTabs.getPanel (ProgramType::userTrace), &favouritesBrowser },
    };
}

std::array<TableBrowser*, 4> LibraryViews::getBrowsers()
{
    return { &packBrowser, &traceBrowser, &userPresetBrowser, &favouritesBrowser };
}

void LibraryViews::layout (Halden::juce_ext::ComponentResizeHelper& editorLayout)
{
    using namespace EditorGeometry;

    // The browsers share one position and so lie on top of each other.
    for (auto* browser : getBrowsers())
        editorLayout.setScaledBoundsXY (*browser, displayOrigin.x, displayOrigin.y);

    presetTabs.setScaleAndPosition (pageOrigin.x, pageOrigin.y, editorLayout.getScale());
}

void LibraryViews::tick()
{
    for (auto* browser : getBrowsers())
        TableBrowser::tickChild (*browser);

    // isShowing() also asks the parents, so a visible panel inside hidden tabs is skipped.
    for (auto* panel :
         { &presetTabs.getPanel (ProgramType::userPreset), &presetTabs.getPanel (ProgramType::userTrace) })
        if (panel->isShowing())
            panel->updateSaveButton();
}
