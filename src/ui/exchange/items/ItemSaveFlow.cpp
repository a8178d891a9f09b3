#include "ui/exchange/items/ItemSaveFlow.h"

#include "halden/juce_ext/Conversions.h"
#include "ui/exchange/common/ExchangeRequests.h"

namespace
{
constexpr auto choiceBoxName = "BankNameChoice";
constexpr auto nameEditorName = "BankName";
constexpr int createNewId = 1;
constexpr int saveResult = 1;
} // namespace

void ItemSaveFlow::start (LumenMainComponent& window, LumenEntity item, SaveTarget* saveTarget,
                          std::function<void()> onArrived)
{
    std::make_shared<ItemSaveFlow> (window, std::move (item), saveTarget, std::move (onArrived))->showSaveModal();
}

ItemSaveFlow::ItemSaveFlow (LumenMainComponent& exchangeWindow, LumenEntity entity, SaveTarget* target,
                            std::function<void()> arrivalCallback)
    : window (&exchangeWindow),
      item (std::move (entity)),
      saveTarget (target),
      onArrived (std::move (arrivalCallback)),
      folderChoiceId (createNewId),
      folderText (getDefaultFolderName())
{
}

juce::String ItemSaveFlow::getDefaultFolderName() const
{
    return isTraceFolder (item) ? Halden::juce_ext::toJuceString (item.name) : juce::String();
}

void ItemSaveFlow::showSaveModal()
{
    if (window == nullptr)
        return;

    auto choices = getPlugin().getFolderNames (item.entityType);
    choices.insert (0, "Create new");

    auto dialog = AlertManager::createAlertWindow (juce::MessageBoxIconType::NoIcon, "Download Trace", {},
                                                   &getAlertParent (*window));
    dialog->addComboBox (choiceBoxName, choices, "Save in folder: ");
    dialog->addTextEditor (nameEditorName, folderText);
    dialog->addButton ("Save", saveResult, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    auto& choiceBox = *dialog->getComboBoxComponent (choiceBoxName);
    auto& nameEditor = *dialog->getTextEditor (nameEditorName);

    // Adding the box has queued a change message, which must not replace the text that the dialog comes back with.
    choiceBox.setSelectedId (0, juce::dontSendNotification);
    choiceBox.setSelectedId (folderChoiceId, juce::sendNotificationSync);
    nameEditor.setEnabled (folderChoiceId == createNewId);

    choiceBox.onChange = [&choiceBox, &nameEditor, defaultName = getDefaultFolderName()]
    {
        const bool isNew = choiceBox.getSelectedId() == createNewId;
        nameEditor.setText (isNew ? defaultName : choiceBox.getText());
        nameEditor.setEnabled (isNew);
    };

    const auto onClosed = [self = shared_from_this(), &closed = *dialog] (int result)
    {
        if (result == saveResult && self->window != nullptr)
            self->onSaveDialogClosed (closed);
    };

    AlertManager::showAlert (std::move (dialog), onClosed);

    if (nameEditor.isShowing() && nameEditor.isEnabled())
        nameEditor.grabKeyboardFocus();
}

void ItemSaveFlow::onSaveDialogClosed (const juce::AlertWindow& dialog)
{
    folderChoiceId = dialog.getComboBoxComponent (choiceBoxName)->getSelectedId();
    folderText = dialog.getTextEditorContents (nameEditorName);

    if (const auto problem = checkNames(); problem.isNotEmpty())
        showActionError (*window, "Error", problem, [self = shared_from_this()] { self->showSaveModal(); });
    else
        startDownload();
}

juce::String ItemSaveFlow::checkNames() const
{
    const auto folderName = getFolderName();

    if (folderName.empty())
        return "Please enter folder name";

    for (const auto& file : DownloadBatch::listFiles (item))
        if (const auto check = getPlugin().checkImport (folderName, file.name, file.entityType); check.failed())
            return check.getErrorMessage();

    return {};
}

void ItemSaveFlow::startDownload()
{
    const auto job = [entity = item] (const LumenClient& client)
    { return DownloadBatch::fetch (client, entity, DownloadBatch::Purpose::save); };

    runExchangeRequest (window->manager, getAlertParent (*window), "Downloading", job,
                        std::bind_front (&ItemSaveFlow::finishDownload, shared_from_this()));
}

void ItemSaveFlow::finishDownload (DownloadBatch batch)
{
    if (window == nullptr)
        return;

    if (batch.wasCounted)
        onArrived();

    auto errorText = batch.parse (getPlugin(), item.userName);

    if (errorText.isEmpty())
        errorText = save (batch);

    if (errorText.isEmpty())
        showDownloadSuccess();
    else
        showActionError (*window, "Error", errorText);
}

juce::String ItemSaveFlow::save (const DownloadBatch& batch) const
{
    auto* target = saveTarget;

    for (const auto& file : batch.items)
    {
        const auto result = getPlugin().importProgram (file.program.get(), getFolderName(), file.name, file.entityType,
                                                       std::exchange (target, nullptr));
        if (result.failed())
            return result.getErrorMessage();
    }

    return {};
}

void ItemSaveFlow::showDownloadSuccess() const
{
    const auto openLibrary = [&exchangeWindow = *window]
    {
        if (exchangeWindow.openMyLibrary)
            exchangeWindow.openMyLibrary();
    };

    askYesOrNo (*window, "Download successful!", "Open in My Library?", openLibrary);
}
