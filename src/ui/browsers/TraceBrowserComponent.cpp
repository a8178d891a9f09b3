/*
 * Lists the user's traces with a row for each program of every trace type, and narrows them by
 * mode afterwards. collectRows() ignores the mode; isListed() applies it row by row, so switching
 * types needs a new filter pass but no new collection. Loading passes on the choice of compressor,
 * and the mode is written to the session on destruction.
 */
#include "ui/browsers/TraceBrowserComponent.h"

#include "korvex/product/keys/SessionKeys.h"
#include "ui/browsers/panel/UserPresetsComponent.h"

namespace
{
BrowserDescription describe()
{
    return { .componentName = "TraceBrowser",
             .browser = KorvexGlobalSettings::Browser::traces,
             .columns = PresetBrowserUtils::getTraceColumns(),
             .factorySortColumnId = 4,
             .widthFactors = { { "User", 0.66 }, { "Notes", 3.0 } },
             .searchTextKey = SessionKeys::traceBrowserSearchText,
             .previousSearchTextKey = SessionKeys::traceBrowserPrevSearchText,
             .filterVisibleKey = SessionKeys::traceBrowserFilterVisible,
             .emptyText = "Add Traces here using the Tracer or Discover...",
             .programTypes = { BrowserLibrary::traceTypes.begin(), BrowserLibrary::traceTypes.end() } };
}
} // namespace

TraceBrowserComponent::TraceBrowserComponent (const BrowserContext& browserContext)
    : TableBrowser (browserContext, describe())
{
}

TraceBrowserComponent::~TraceBrowserComponent()
{
    context.processor.setSessionMetadataChecked (SessionKeys::traceBrowserTraceTypeMode, (int) traceTypeMode);
}

void TraceBrowserComponent::setTraceTypeMode (TraceTypeMode mode)
{
    // Setting the current mode again does nothing, so the selection survives. A real change forces
    // the pass, as it alters the answers of isListed() and not the search or the filter.
    if (std::exchange (traceTypeMode, mode) != mode)
        applyFilterAndSearch ({ .force = true, .forgetSelection = true });
}

void TraceBrowserComponent::prepareForShow()
{
    // The mode is set directly, ahead of the base's preparation, without a filter pass of its own.
    // A caller that wants a single type has to set it after this call, or it is lost.
    traceTypeMode = TraceTypeMode::all;
    TableBrowser::prepareForShow();
}

std::vector<BrowserRow> TraceBrowserComponent::collectRows() const
{
    std::vector<BrowserRow> result;

    const auto addRow = [&] (const BrowserItem& item, const Halden::Program& trace)
    {
        const auto texts = library.describe (item, trace, Unquoting::all);
        result.push_back (
            { item, { texts.name, texts.folder, texts.author, library.getTypeLabel (*item.type) }, texts.traceTexts });
    };

    for (const auto type : BrowserLibrary::traceTypes)
        library.forEachProgram (type, addRow);

    return result;
}

bool TraceBrowserComponent::isListed (const BrowserItem& item) const
{
    // A session may hold any number here.
    const auto isOneType = traceTypeMode > TraceTypeMode::all && traceTypeMode <= TraceTypeMode::individualModels;
    // The cast relies on the single-type modes having the same numbers as their program types. A
    // number outside that range lists everything, just as the mode for all does.
    return ! isOneType || item.type == static_cast<ProgramType> (traceTypeMode);
}

void TraceBrowserComponent::loadItem (const BrowserItem& item)
{
    library.load (item, loadIntoSecondCompressor);
}

void TraceBrowserComponent::showRowMenu (const BrowserItem& item)
{
    // Traces of all three types use the one panel that is fetched for userTrace, whatever the
    // item's own type.
    context.host.getPresetsPanel (ProgramType::userTrace)
        .showPopupMenuForItem (item, UserPresetsComponent::MenuOrigin::browser);
}

void TraceBrowserComponent::close()
{
    context.host.toggleTraceBrowser();
}
