/*
 * Asks for a folder, a name and the descriptions that suit the trace mode, then saves the current
 * trace under them. showSaveWindow puts the window into the editor and handleSaveResult takes its
 * answer: a cancel or a successful save goes to a callback, while an error text is shown in a
 * message that leads back to showSaveWindow. The same window serves each round, so what the user
 * typed is still there. The dialog may be deleted while an answer is pending, which is why the
 * answers hold weak references.
 */
#include "ui/capture/dialogs/SaveTraceDialog.h"

#include "korvex/product/keys/PresetBrowserUtils.h"
#include "korvex/product/keys/ProgramKeys.h"
#include "ui/widgets/dialogs/AlertManager.h"

namespace
{
constexpr auto folderChoice = "BankNameChoice";
constexpr auto folderField = "BankName";
constexpr auto nameField = "PresetName";

// Combo box ids count from 1 here, so this is the entry that addFolderFields inserts at index 0.
constexpr int createNewId = 1;
constexpr int initialCategoryIndex = 8;
constexpr int saveResult = 1, cancelResult = 0;
constexpr int signalChainExtraHeight = -9, otherExtraHeight = 1;

// Labels and stored values are paired by position, so both lists need the same order.
constexpr auto& traceCategoryLabels = PresetBrowserUtils::firstTraceCategories;
constexpr auto& traceCategoryValues = PresetBrowserUtils::secondTraceCategories;

/** A text field that is named after the program entry which it fills. A signal chain has them all. */
struct DescriptionField
{
    bool isAskedIn (TraceMode mode) const
    {
        // A compressor trace is asked for compression and notes, a signal chain for all five, and
        // any other mode for colour and notes.
        return mode == TraceMode::signalChain || (mode == TraceMode::compressor ? describesCompressor : describesModel);
    }

    const char* key;
    const char* label;
    bool describesCompressor = false, describesModel = false;
};

constexpr DescriptionField descriptionFields[] {
    { .key = ProgramKeys::tracePreamp, .label = "Color: ", .describesModel = true },
    { .key = ProgramKeys::traceCompressor, .label = "Compression: ", .describesCompressor = true },
    { .key = ProgramKeys::traceMasterEq, .label = "Master EQ: " },
    { .key = ProgramKeys::traceEffect, .label = "Effects: " },
    { .key = ProgramKeys::traceNotes, .label = "Notes: ", .describesCompressor = true, .describesModel = true }
};
} // namespace

SaveTraceDialog::SaveTraceDialog (juce::Component& pluginEditor, Halden::juce_ext::AudioApplication& owner,
                                  ProgramBankManagerStore& bankStore, TraceMode traceMode)
    : editor (pluginEditor),
      application (owner),
      store (bankStore),
      mode (traceMode),
      window (AlertManager::createAlertWindow (juce::MessageBoxIconType::NoIcon, "Save your Trace", {}, &editor))
{
    // Inside a small editor, the window would lay its buttons over its last fields.
    editor.removeChildComponent (window.get());

    addFolderFields();
    window->addTextEditor (nameField, {}, "Preset Name: ");
    addDescriptionFields();
    window->addButton ("Save", saveResult, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton ("Cancel", cancelResult, juce::KeyPress (juce::KeyPress::escapeKey));

    const int extraHeight = mode == TraceMode::signalChain ? signalChainExtraHeight : otherExtraHeight;
    window->setSize (window->getWidth(), window->getHeight() + extraHeight);
}

void SaveTraceDialog::addFolderFields()
{
    auto folders = getTraceManager (store, mode).getBankNames();
    folders.insert (0, "Create new");
    window->addComboBox (folderChoice, folders, "Save in folder: ");
    window->addTextEditor (folderField, {});

    auto* choice = window->getComboBoxComponent (folderChoice);
    choice->setSelectedId (createNewId);

    choice->onChange = [choice, field = window->getTextEditor (folderField)]
    {
        const bool createsNew = choice->getSelectedId() == createNewId;
        // readRequest looks only at this field, so the name of an existing folder is copied into
        // it and locked against edits.
        field->setText (createsNew ? juce::String() : choice->getText());
        field->setEnabled (createsNew);
    };
}

void SaveTraceDialog::addDescriptionFields()
{
    if (mode == TraceMode::signalChain)
    {
        const juce::StringArray labels (traceCategoryLabels.data(), static_cast<int> (traceCategoryLabels.size()));
        window->addComboBox (ProgramKeys::traceCategory, labels, "Category: ");
        window->getComboBoxComponent (ProgramKeys::traceCategory)->setSelectedItemIndex (initialCategoryIndex);
    }

    for (const auto& field : descriptionFields)
        if (field.isAskedIn (mode))
            window->addTextEditor (field.key, {}, field.label);
}

void SaveTraceDialog::showSaveWindow()
{
    const auto onAnswer = [dialog = juce::WeakReference (this)] (int result)
    {
        if (dialog != nullptr)
            dialog->handleSaveResult (result);
    };

    // Must be read before the window is shown, because its height afterwards is compared with this
    // one.
    const auto fullSize = window->getLocalBounds();
    editor.addChildComponent (*window);
    AlertManager::showAlert (*window, onAnswer, 0);

    // Where the editor is too low for the window, it is drawn smaller instead of being cut.
    const auto centre = editor.getLocalBounds().getCentre();
    // A window 500 high that was cut to 400 gives 0.8; it then gets its 500 back and is shrunk
    // around the editor's centre. One that kept its height gives 1 and is not scaled.
    const auto scale = static_cast<float> (window->getHeight()) / static_cast<float> (fullSize.getHeight());
    window->setBounds (fullSize.withCentre (centre));
    window->setTransform (juce::AffineTransform::scale (scale, scale, centre.toFloat().x, centre.toFloat().y));

    // Only a component that is on screen can take the focus.
    if (window->isShowing())
        window->getTextEditor (folderField)->grabKeyboardFocus();
}

void SaveTraceDialog::handleSaveResult (int result)
{
    // Cancel yields an empty text just as a successful save does, so both take the finishing path.
    const auto error = result == saveResult ? save() : juce::String();

    if (error.isEmpty())
    {
        // Copied to a local because the callback may delete this dialog and its members, as both
        // of TracerComponent's do. No member may be used after the call.
        const auto onFinished = result == saveResult ? onSaved : onCancelled;
        juce::NullCheckedInvocation::invoke (onFinished);
        return;
    }

    const auto comeBack = [dialog = juce::WeakReference (this)] (int)
    {
        if (dialog != nullptr)
            dialog->showSaveWindow();
    };

    window->setVisible (false);
    AlertManager::showMessage (juce::MessageBoxIconType::NoIcon, "Error", error, "OK", &editor, comeBack);
}

TraceSaveRequest SaveTraceDialog::readRequest() const
{
    TraceSaveRequest request;
    request.mode = mode;
    // Converted here, before save tests for empty names, so what counts is the text that is left.
    request.bank = toLegalFileName (window->getTextEditorContents (folderField)).toStdString();
    request.name = toLegalFileName (window->getTextEditorContents (nameField)).toStdString();

    for (const auto& field : descriptionFields)
        if (field.isAskedIn (mode))
            request.attributes[field.key] = window->getTextEditorContents (field.key).toStdString();

    // Null for every mode but the signal chain, since only that one adds the box; no category is
    // then set.
    if (const auto* category = window->getComboBoxComponent (ProgramKeys::traceCategory))
        request.attributes[ProgramKeys::traceCategory] =
            traceCategoryValues.at (static_cast<std::size_t> (category->getSelectedItemIndex()));

    return request;
}

juce::String SaveTraceDialog::save()
{
    const auto request = readRequest();

    // An empty return means saved. The first test that fails gives the text, so a missing folder
    // is reported before a missing name.
    if (request.bank.empty())
        return "Please enter folder name";

    if (request.name.empty())
        return "Please enter preset name";

    return saveCurrentTrace (application, store, request);
}
