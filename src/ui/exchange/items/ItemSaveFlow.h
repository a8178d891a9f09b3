#pragma once

#include "ui/exchange/LumenMainComponent.h"
#include "ui/exchange/items/ItemDownload.h"

/** Takes one exchange item into the user's library: the "Download Trace" dialog, the name checks, the download and the
    saving. It lives in the callbacks of its windows, so it outlasts the tile or popup that starts it, and it stops
    without a word once the exchange window is gone.
*/
class ItemSaveFlow final : public std::enable_shared_from_this<ItemSaveFlow>
{
public:
    using SaveTarget = LumenPluginInterface::PluginProcessorInterface;

    /** onArrived runs when the exchange has counted the download, before anything is saved. */
    static void start (LumenMainComponent&, LumenEntity, SaveTarget*, std::function<void()> onArrived);

    ItemSaveFlow (LumenMainComponent&, LumenEntity, SaveTarget*, std::function<void()> onArrived);

private:
    void showSaveModal();
    void onSaveDialogClosed (const juce::AlertWindow& dialog);
    juce::String checkNames() const;
    void startDownload();
    void finishDownload (DownloadBatch);
    juce::String save (const DownloadBatch&) const;
    void showDownloadSuccess() const;

    LumenPluginInterface& getPlugin() const { return *window->manager.pluginInterface; }
    juce::String getDefaultFolderName() const;
    std::string getFolderName() const { return cleanLibraryName (folderText).toStdString(); }

    const juce::Component::SafePointer<LumenMainComponent> window;
    const LumenEntity item;
    SaveTarget* const saveTarget;
    const std::function<void()> onArrived;

    // What the dialog held when it was last closed.
    int folderChoiceId;
    juce::String folderText;
};
