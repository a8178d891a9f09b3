#include "ui/exchange/items/LumenItemBase.h"

#include "halden/juce_ext/Conversions.h"
#include "ui/exchange/common/ExchangeRequests.h"
#include "ui/exchange/common/ExchangeTexts.h"
#include "ui/exchange/items/ItemDetailsViews.h"
#include "ui/look/images/CustomImageCache.h"

using Halden::juce_ext::toJuceString;

LumenItemBase::LumenItemBase (LumenEntity entity, LumenMainComponent& exchangeWindow, bool showNameLabels)
    : UserImageHelperButton (exchangeWindow.manager, toJuceString (entity.name)),
      window (exchangeWindow),
      actions (entity, exchangeWindow),
      authorLabel ("Author", toJuceString (entity.userName)),
      nameLabel ("Name", toJuceString (entity.name)),
      downloadsLabel ("Downloads"),
      tracesLabel ("Traces", juce::String (entity.children.size())),
      deleteWidget (CustomImageCache::getImage ("Trash_Icon.png"), false, false, "Delete")
{
    nameLabel.setTooltip (nameLabel.getText());
    nameLabel.setMinimumHorizontalScale (1.0f);
    downloadsLabel.setJustificationType (juce::Justification::centred);
    tracesLabel.setJustificationType (juce::Justification::centred);
    showDownloadCount();

    actions.onDownloaded = [this]
    {
        showDownloadCount();
        actionCompleted();
    };

    deleteWidget.setClickingTogglesState (false);

    if (entity.belongs)
        deleteWidget.onClick = [this] { initiateDelete(); };

    setImageSource (entity.image, entity.imageUrl);

    if (showNameLabels)
    {
        addAndMakeVisible (authorLabel);
        addAndMakeVisible (nameLabel);
    }

    addAndMakeVisible (downloadsLabel);
    addAndMakeVisible (actions.bookmarkWidget);
    addAndMakeVisible (actions.downloadWidget);

    if (actions.canAudition())
        addAndMakeVisible (actions.auditionWidget);

    if (isFolder() && showNameLabels)
    {
        folderWidget = makeFolderWidget();
        addAndMakeVisible (tracesLabel);
        addAndMakeVisible (*folderWidget);
    }
}

void LumenItemBase::showDownloadCount()
{
    downloadsLabel.setText (formatCount (getEntity().downloadCount), juce::dontSendNotification);
}

void LumenItemBase::showDetailsView (ExchangeItemActions& openedFrom, LumenMainComponent& window)
{
    window.showPopup (std::make_unique<LumenItemDetailsView> (openedFrom, window));
}

void LumenItemBase::showTracePackDetailsView (ExchangeItemActions& openedFrom, LumenMainComponent& window)
{
    window.showPopup (std::make_unique<TracePackDetailsView> (openedFrom, window));
}

void LumenItemBase::initiateDelete()
{
    const auto question = "Are you sure you want to delete item from " + toJuceString (sourceName) + "?";
    askYesOrNo (*this, "Warning", juce::translate (question), [this] { deleteFromExchange(); });
}

void LumenItemBase::deleteFromExchange()
{
    const auto job = [id = toJuceString (getEntity().id)] (const LumenClient& client)
    {
        int statusCode = 0;
        return client.deletePreset (id, statusCode);
    };

    const auto finishDelete = [self = SafePointer (this), &view = window] (juce::String errorText) mutable
    {
        if (errorText.isNotEmpty())
            return showActionError (view, "Item Delete Failed", errorText);

        if (self != nullptr)
            self->actionCompleted();

        view.manager.sendActionMessage (LumenMessages::listNeedsUpdate);
    };

    runExchangeRequest (manager, window, "Loading", job, finishDelete);
}
