#include "halden/juce_ext/Conversions.h"
#include "ui/exchange/common/ExchangeRequests.h"
#include "ui/exchange/common/PanelAlerts.h"
#include "ui/exchange/uploads/UploadSteps.h"

namespace
{
constexpr auto nameField = "BankName";
constexpr float descriptionWidthProportion = 0.8f;
constexpr int descriptionHeight = 70;

std::unique_ptr<juce::TextEditor> makeDescriptionEditor (const juce::AlertWindow& dialog, const juce::String& text)
{
    auto editor = std::make_unique<juce::TextEditor> ("Description");

    editor->setLookAndFeel (&dialog.getLookAndFeel());
    editor->setColour (juce::TextEditor::outlineColourId, dialog.findColour (juce::ComboBox::outlineColourId));
    editor->setMultiLine (true, true);
    editor->setReturnKeyStartsNewLine (true);
    editor->setTextToShowWhenEmpty ("Description", PanelAlerts::hintColour);
    editor->setText (text, false);
    editor->setSize (dialog.proportionOfWidth (descriptionWidthProportion), descriptionHeight);
    return editor;
}

/** One upload, from its checks to its request. It lives in the callbacks of its windows. */
class FolderUpload final : public std::enable_shared_from_this<FolderUpload>
{
public:
    FolderUpload (LumenManager& exchangeManager, juce::Component& view, const std::string& folderName)
        : manager (exchangeManager),
          parent (&view)
    {
        request.name = Halden::juce_ext::toJuceString (folderName);
    }

    void start (const std::vector<UploadedProgram>& programs, const UploadOptions& options)
    {
        request.hidden = options.hidden;
        request.impersonateUserId = options.impersonatedUserId;

        for (const auto& program : programs)
        {
            auto prepared = UploadSteps::prepare (manager, program, *parent, options);

            if (! prepared)
                return;

            request.parts.add (std::move (prepared->part));

            if (prepared->question)
                warnings.push_back (*prepared->question);
        }

        confirmFolderUploadWarnings();
    }

private:
    void confirmFolderUploadWarnings()
    {
        if (warnings.empty())
            return showFolderUploadDialog();

        const auto warning = warnings.back();
        warnings.pop_back();
        askYesOrNo (*parent, "Warning", warning, [self = shared_from_this()] { self->confirmFolderUploadWarnings(); });
    }

    void showFolderUploadDialog()
    {
        if (parent == nullptr)
            return;

        auto dialog = AlertManager::createAlertWindow (juce::MessageBoxIconType::NoIcon, "Upload Folder", {},
                                                       &getAlertParent (*parent));

        dialog->addTextEditor (nameField, request.name, "Folder name");
        auto& nameEditor = *dialog->getTextEditor (nameField);

        auto descriptionEditor = makeDescriptionEditor (*dialog, description);
        descriptionEditor->applyFontToAllText (nameEditor.getFont());
        dialog->addCustomComponent (descriptionEditor.get());

        dialog->addButton ("Upload", PanelAlerts::accepted, juce::KeyPress (juce::KeyPress::returnKey));
        dialog->addButton ("Cancel", PanelAlerts::declined, juce::KeyPress (juce::KeyPress::escapeKey));

        const auto onAnswer = [self = shared_from_this(), &nameEditor, &notes = *descriptionEditor] (int result)
        {
            if (result == PanelAlerts::accepted && self->parent != nullptr)
                self->acceptTexts (nameEditor.getText(), notes.getText());
        };

        AlertManager::showAlert (std::move (dialog), onAnswer, std::move (descriptionEditor));

        if (nameEditor.isShowing())
            nameEditor.grabKeyboardFocus();
    }

    void acceptTexts (const juce::String& typedName, const juce::String& typedDescription)
    {
        request.name = typedName;
        description = typedDescription;

        const auto askAgain = [self = shared_from_this()] { self->showFolderUploadDialog(); };

        if (request.name.isEmpty())
            showActionError (*parent, "Error", "Please enter folder name", askAgain);
        else if (description.isEmpty())
            showActionError (*parent, "Error", "Please enter folder description", askAgain);
        else
            performFolderUpload();
    }

    void performFolderUpload()
    {
        const juce::DynamicObject::Ptr metadata (new juce::DynamicObject);
        metadata->setProperty ("Notes", description);
        request.entityMetadata = metadata.get();

        const auto job = [folder = request] (const LumenClient& client, int& statusCode)
        { return client.uploadFolder (folder, statusCode); };

        UploadSteps::send (manager, *parent, "Uploading", job,
                           std::bind_front (UploadSteps::report, std::ref (manager), std::ref (*parent),
                                            "Folder uploaded successfully."));
    }

    LumenManager& manager;
    juce::Component::SafePointer<juce::Component> parent;
    LumenFolderUploadRequest request;
    std::vector<juce::String> warnings;
    juce::String description;
};
} // namespace

void uploadFolderToLumen (LumenManager& manager, const std::string& folderName, std::vector<UploadedProgram> programs,
                          juce::Component& parent, const UploadOptions& options)
{
    const auto start = [&manager, folderName, programs = std::move (programs), &parent, options]
    { std::make_shared<FolderUpload> (manager, parent, folderName)->start (programs, options); };

    manager.ensureUserIsLogged (parent, start, true);
}
