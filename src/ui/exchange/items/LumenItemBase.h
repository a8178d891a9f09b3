#pragma once

#include "ui/exchange/common/UserImageHelper.h"
#include "ui/exchange/items/ExchangeItemActions.h"

/** The base of the tile and the popups of one exchange item: its labels, its widgets and its uploader's picture.
    It neither places nor paints them. */
class LumenItemBase : public UserImageHelperButton
{
public:
    LumenItemBase (LumenEntity, LumenMainComponent&, bool showNameLabels);

    const LumenEntity& getEntity() const { return actions.getEntity(); }
    bool isFolder() const { return actions.isFolder(); }

    void setBookmarked (bool isBookmarked) { actions.setBookmarked (isBookmarked); }
    void initiateSave (LumenPluginInterface::PluginProcessorInterface* target) { actions.initiateSave (target); }

    /** These open a popup whose bookmark and download state the given item follows. */
    static void showDetailsView (ExchangeItemActions& openedFrom, LumenMainComponent&);
    static void showTracePackDetailsView (ExchangeItemActions& openedFrom, LumenMainComponent&);

    /** Where the item is listed, for the question before it is deleted. */
    std::string sourceName = "Discover";

protected:
    /** Called when a download has arrived, and when the item has been deleted. */
    virtual void actionCompleted() {}

    void initiateDelete();

    LumenMainComponent& window;
    ExchangeItemActions actions;
    juce::Label authorLabel, nameLabel, downloadsLabel, tracesLabel;
    ExchangeWidget deleteWidget;

    /** Only for a folder that shows its labels. */
    std::unique_ptr<ExchangeWidget> folderWidget;

private:
    void showDownloadCount();
    void deleteFromExchange();
};
