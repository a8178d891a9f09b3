/*
 * Gathers the marked items of every pack and every program type into one table. Hearts live in two
 * places, so collectRows makes two passes: pack presets by the names stored for each pack, the
 * user's own items by the mark on the program. Rows are not patched one by one; messages and
 * hiding the browser invalidate them all. The origin of an item decides its label, its unquoting
 * and the browser that its menu leads to.
 */
#include "ui/browsers/FavouritesBrowserComponent.h"

#include "korvex/product/keys/SessionKeys.h"
#include "lumen/storage/FavouritesNamespace.h"
#include "ui/browsers/ContextMenus.h"
#include "ui/browsers/PackBrowserComponent.h"
#include "ui/browsers/TraceBrowserComponent.h"
#include "ui/browsers/UserPresetBrowserComponent.h"

using PresetBrowserUtils::PresetOrigin;

namespace
{
/** By PresetOrigin. */
constexpr std::array showInBrowserTexts { "Show in Artist Expansion Browser", "Show in My Presets Browser",
                                          "Show in My Traces Browser" };

BrowserDescription describe()
{
    return { .componentName = "FavouritesBrowserComponent",
             .browser = KorvexGlobalSettings::Browser::favourites,
             .columns = PresetBrowserUtils::getFavouritesColumns(),
             .factorySortColumnId = 2,
             .widthFactors = { { "Preset Type", 1.33 }, { "Notes", 3.0 } },
             .searchTextKey = SessionKeys::favouritesBrowserSearchText,
             .previousSearchTextKey = SessionKeys::favouritesBrowserPrevSearchText,
             .filterVisibleKey = SessionKeys::favouritesBrowserFilterVisible,
             .emptyText = "No presets have been favorited",
             .programTypes = { ProgramType::userPreset, ProgramType::userTrace, ProgramType::compressorTrace,
                               ProgramType::tracerModel } };
}

// Folds the three trace types into one origin. The result is used as an index into originLabels
// and showInBrowserTexts, so both must keep the order of PresetOrigin.
PresetOrigin getOrigin (const BrowserItem& item)
{
    if (! item.type)
        return PresetOrigin::artistPack;

    return item.type == ProgramType::userPreset ? PresetOrigin::userPreset : PresetOrigin::userTrace;
}

BrowserRow makeRow (const BrowserLibrary& library, const BrowserItem& item, const Halden::Program& program)
{
    // A pack preset's texts are all unquoted; a user's own item keeps its name and folder as stored.
    const auto origin = getOrigin (item);
    const auto texts =
        library.describe (item, program, origin == PresetOrigin::artistPack ? Unquoting::all : Unquoting::descriptions);
    auto type = juce::String (PresetBrowserUtils::originLabels[(size_t) origin]);

    // All traces share one origin label, so the type's own label is added to tell them apart. The
    // type is surely set here, since getOrigin gives userTrace only to items that have one.
    if (origin == PresetOrigin::userTrace)
        type += library.getTypeLabel (*item.type);

    return { item, { texts.name, texts.folder, type, texts.author, texts.profileName }, texts.traceTexts };
}
} // namespace

FavouritesBrowserComponent::FavouritesBrowserComponent (const BrowserContext& browserContext)
    : TableBrowser (browserContext, describe())
{
}

std::vector<BrowserRow> FavouritesBrowserComponent::collectRows() const
{
    std::vector<BrowserRow> result;
    const auto& packs = library.getProfilesManager();

    for (int index = 0; index < packs.getNumPacks(); ++index)
    {
        const auto pack = packs.getPack (index).getName();

        // The store holds names, not programs. A name whose preset is not found, for instance
        // because its pack is not installed, gets no row, while its mark stays stored.
        for (const auto& name : FavouritesNamespace (pack).getAll (context.lumenManager.getSyncConfigManager()))
            if (const BrowserItem item { std::nullopt, pack, name }; const auto* program = library.findProgram (item))
                result.push_back (makeRow (library, item, *program));
    }

    const auto addIfFavourite = [&] (const BrowserItem& item, const Halden::Program& program)
    {
        if (program.isFavourite())
            result.push_back (makeRow (library, item, program));
    };

    // forEachProgram leaves out the "Default" bank and programs of that name, so these get no row
    // even if they are marked.
    for (const auto& entry : getProgramTypeTable())
        library.forEachProgram (entry.type, addIfFavourite);

    return result;
}

void FavouritesBrowserComponent::favouriteToggled (const BrowserItem& item, bool favourite, bool)
{
    // The caller's last argument is dropped: the base class gets false whatever was passed.
    TableBrowser::favouriteToggled (item, favourite, false);
}

void FavouritesBrowserComponent::actionListenerCallback (const juce::String& message)
{
    using namespace PresetBrowserUtils;

    // A tree update that names a folder only added something there; a move is followed by the bare message.
    if (message == favouritesChangedMessage || message == presetsTreeUpdatedMessage
        || message == programMetadataChangeMessage)
        invalidateRows();
}

void FavouritesBrowserComponent::afterVisibilityChanged()
{
    TableBrowser::afterVisibilityChanged();

    // Hearts change without a message here, in other instances and through the exchange.
    if (! isVisible())
        invalidateRows();
}

void FavouritesBrowserComponent::showRowMenu (const BrowserItem& item)
{
    // The action holds its own copy of the item, because the menu answers later, when the row
    // behind the reference may be gone. Passing this as the owner keeps the action from running
    // once the browser is destroyed.
    showOneItemMenu (showInBrowserTexts[(size_t) getOrigin (item)], *this,
                     [this, item] { showInOwningBrowser (item); });
}

void FavouritesBrowserComponent::showInOwningBrowser (const BrowserItem& item)
{
    auto& host = context.host;

    // In each case the owning browser is brought up first and the item selected in it afterwards.
    // The pack's case also needs the folder, to show the right pack.
    switch (getOrigin (item))
    {
        case PresetOrigin::artistPack:
            host.showPackContents (item.folder);
            host.getPackBrowser().selectItem (item, true);
            break;

        case PresetOrigin::userPreset:
            // The second argument leaves the search as it is instead of clearing it.
            host.showUserPresetBrowser (true, false);
            host.getUserPresetBrowser().selectItem (item, true);
            break;

        case PresetOrigin::userTrace:
            // Lists all traces, since the item may be of any of the three trace types and a
            // narrower mode could leave it out.
            host.showTraceBrowser (true, TraceTypeMode::all, false, false);
            host.getTraceBrowser().selectItem (item, true);
            break;
    }
}
