#pragma once

#include "ui/exchange/LumenMainComponent.h"
#include "ui/widgets/buttons/ExchangeWidget.h"

/** One view's copy of an exchange item, with the widgets that bookmark, download and audition it. The view adds and
    places the widgets that it wants. Nothing changes before the exchange has confirmed it, and a request that is under
    way outlives this object.
*/
class ExchangeItemActions final : private juce::ActionListener
{
public:
    ExchangeItemActions (LumenEntity, LumenMainComponent&);
    ~ExchangeItemActions() override;

    const LumenEntity& getEntity() const { return entity; }
    bool isFolder() const;
    bool canAudition() const;

    void performBookmarkOrUnbookmark();
    void performAudition();

    /** Asks for a folder and downloads into it. With a target, the editor then opens the first program. */
    void initiateSave (LumenPluginInterface::PluginProcessorInterface* saveTarget);

    /** Also sets the flag along the linked items. */
    void setBookmarked (bool isBookmarked);

    ExchangeWidget bookmarkWidget, downloadWidget, auditionWidget;

    /** Another view's copy of the same item, which follows this one's bookmark and download state. */
    juce::WeakReference<ExchangeItemActions> linkedItem;

    /** Called when a download has arrived, whole or not, and has been counted. */
    std::function<void()> onDownloaded;

private:
    void markDownloaded();
    void actionListenerCallback (const juce::String& message) override;

    LumenEntity entity;
    LumenMainComponent& window;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ExchangeItemActions)
};

/** The widget that opens the details of a folder of traces or of an artist pack. */
std::unique_ptr<ExchangeWidget> makeFolderWidget();
