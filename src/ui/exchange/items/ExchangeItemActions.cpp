/*
 * Provides an item's bookmark, download and audition widgets and carries out what their clicks ask
 * for. The widgets show the state of the entity held here or of a window broadcast, not the click
 * itself, so they change once an action has gone through. Bookmarks and finished downloads are
 * also passed to linkedItem, another object of this class. Requests may finish after this object
 * has been destroyed, so their callbacks reach it through weak references and otherwise work on
 * copies of the entity.
 */
#include "ui/exchange/items/ExchangeItemActions.h"

#include "halden/juce_ext/Conversions.h"
#include "ui/exchange/common/ExchangeRequests.h"
#include "ui/exchange/items/ItemDownload.h"
#include "ui/exchange/items/ItemSaveFlow.h"
#include "ui/look/images/CustomImageCache.h"

using Halden::juce_ext::toJuceString;

namespace
{
constexpr bool turnsGreenWhenOn = true, staysDark = false, notInverted = false;

void auditionDownload (LumenMainComponent& window, const LumenEntity& item, DownloadBatch batch)
{
    auto& plugin = *window.manager.pluginInterface;
    auto* processor = findProcessorInterface (&window);
    // An empty text means success at each step, so the first failure skips what follows and is the
    // one shown. items.front() is read only after a parse without error.
    auto errorText = batch.parse (plugin, item.userName);

    if (errorText.isEmpty())
        errorText = processor != nullptr
                        ? plugin.auditionProgram (batch.items.front().program.get(), processor).getErrorMessage()
                        : "No plugin processor found to audition the program.";

    if (errorText.isEmpty())
        window.broadcastLoadedTraceId (item.id);
    else
        showActionError (window, "Error", errorText);
}
} // namespace

ExchangeItemActions::ExchangeItemActions (LumenEntity item, LumenMainComponent& exchangeWindow)
    : bookmarkWidget (CustomImageCache::getImage ("LM_Bookmark_Icon_Filmstrip.png"), staysDark, notInverted,
                      "Bookmark"),
      downloadWidget (CustomImageCache::getImage ("LM_Download_Icon_Filmstrip.png"), turnsGreenWhenOn, notInverted,
                      "Download"),
      auditionWidget (CustomImageCache::getImage ("LM_Audition_Icon_Filmstrip.png"), staysDark, notInverted,
                      "Audition"),
      entity (std::move (item)),
      window (exchangeWindow)
{
    // A click must not flip the state by itself, or the widget would show a result before the
    // request has one.
    for (auto* widget : { &bookmarkWidget, &downloadWidget, &auditionWidget })
        widget->setClickingTogglesState (false);

    bookmarkWidget.setToggleState (entity.bookmarked, juce::dontSendNotification);
    bookmarkWidget.onClick = [this] { performBookmarkOrUnbookmark(); };

    downloadWidget.setToggleState (entity.downloaded, juce::dontSendNotification);
    downloadWidget.onClick = [this] { initiateSave (nullptr); };

    auditionWidget.setTooltip ("Click the Headphone Icon to audition this Trace and stream audio through the plugin. "
                               "You'll hear the selected Trace in action.");
    auditionWidget.onClick = [this] { performAudition(); };

    window.addActionListener (this);
}

ExchangeItemActions::~ExchangeItemActions()
{
    // The window has to outlive this object, and must not go on sending it messages afterwards.
    window.removeActionListener (this);
}

bool ExchangeItemActions::isFolder() const
{
    return isTraceFolder (entity);
}

bool ExchangeItemActions::canAudition() const
{
    // The folder test comes first, so the plugin is not asked about folders.
    return ! isFolder() && window.manager.pluginInterface->canAudition (entity.entityType);
}

void ExchangeItemActions::performBookmarkOrUnbookmark()
{
    // Works on a copy: entity keeps its old flag until the request succeeds, so after a failure
    // there is nothing to undo.
    auto changed = entity;
    changed.bookmarked = ! entity.bookmarked;

    // Captures the id and the wanted state by value, so it does not depend on this object when it
    // runs.
    const auto job = [id = toJuceString (entity.id), add = changed.bookmarked] (const LumenClient& client)
    {
        // The call needs somewhere to put the status code, but only the returned text decides
        // between success and failure.
        int statusCode = 0;
        return add ? client.addBookmark (id, statusCode) : client.removeBookmark (id, statusCode);
    };

    const auto finishBookmark = [self = juce::WeakReference (this), &view = window, changed] (juce::String errorText)
    {
        if (errorText.isNotEmpty())
            return showActionError (view, "Item Bookmark Failed", errorText);

        if (self != nullptr)
            self->setBookmarked (changed.bookmarked);

        // Stands outside the check above, since the row has to be updated even when this object is
        // gone.
        view.updateBookmarkedRow (changed);
    };

    runExchangeRequest (window.manager, window, "Loading", job, finishBookmark);
}

void ExchangeItemActions::setBookmarked (bool isBookmarked)
{
    entity.bookmarked = isBookmarked;
    bookmarkWidget.setToggleState (isBookmarked, juce::dontSendNotification);

    // The linked item passes the flag on to its own link in turn, so two items linked to each
    // other would recurse without end.
    if (linkedItem != nullptr)
        linkedItem->setBookmarked (isBookmarked);
}

void ExchangeItemActions::performAudition()
{
    const auto job = [item = entity] (const LumenClient& client)
    { return DownloadBatch::fetch (client, item, DownloadBatch::Purpose::audition); };

    // Holds its own copy of the item, so the audition goes ahead even if this object is gone; only
    // the window has to be there still.
    const auto finishAudition = [view = juce::Component::SafePointer (&window), item = entity] (DownloadBatch batch)
    {
        if (view != nullptr)
            auditionDownload (*view, item, std::move (batch));
    };

    runExchangeRequest (window.manager, getAlertParent (window), "Loading", job, finishAudition);
}

void ExchangeItemActions::initiateSave (LumenPluginInterface::PluginProcessorInterface* saveTarget)
{
    // Takes the link as it stands when the save starts. Either view may be gone on arrival, or
    // there may be no link at all, so each is checked on its own.
    const auto onArrived = [views = std::array { juce::WeakReference (this), linkedItem }]
    {
        for (const auto& view : views)
            if (view != nullptr)
                view->markDownloaded();
    };

    ItemSaveFlow::start (window, entity, saveTarget, onArrived);
}

void ExchangeItemActions::markDownloaded()
{
    // Adding to the largest int would overflow, which is undefined, so the count stays there.
    // Otherwise it goes up with each arrival, also for an item that was downloaded before.
    if (entity.downloadCount < std::numeric_limits<int>::max())
        ++entity.downloadCount;

    entity.downloaded = true;
    downloadWidget.setToggleState (true, juce::dontSendNotification);

    if (onDownloaded)
        onDownloaded();
}

void ExchangeItemActions::actionListenerCallback (const juce::String& message)
{
    // Messages without the prefix leave the state alone. One with it turns the widget on for a
    // matching id and off for others: when item "b" is loaded after "a", the widget of "a" goes
    // out.
    if (message.startsWith (LumenMessages::loadedTracePrefix))
        auditionWidget.setToggleState (message == LumenMessages::loadedTracePrefix + toJuceString (entity.id),
                                       juce::dontSendNotification);
}

std::unique_ptr<ExchangeWidget> makeFolderWidget()
{
    auto widget = makeOwnedExchangeWidget (CustomImageCache::getImage ("LM_Folder_Icon_Filmstrip.png"), staysDark,
                                           notInverted, "Folder");
    // Clicks only run the onClick that the owner sets and leave the toggle state as it is.
    widget->setClickingTogglesState (false);
    return widget;
}
