#pragma once

#include "ui/browsers/BrowserLibrary.h"
#include "ui/browsers/panel/PresetUploader.h"

/** The dialogs of a presets panel, with the bank operations that they end in. They open over the editor, return at
    once, and do nothing if the panel is gone by the time they are answered. A failure is shown in an alert. */
class PresetDialogs
{
public:
    /** Folder operations apply to each of the types. The broadcaster announces edited trace texts. */
    PresetDialogs (juce::Component& ownerPanel, juce::ActionBroadcaster&, const BrowserContext&,
                   std::vector<ProgramType>);

    void showAddPresetDialog (ProgramType, const std::string& folder, const std::string& suggestedName);
    void showRenamePresetDialog (const BrowserItem&);
    void showDeletePresetDialog (const BrowserItem&);
    void showEditPresetInfoDialog (const BrowserItem&);

    void showCreateFolderDialog();
    void showRenameFolderDialog (const std::string& folder);
    void showDeleteFolderDialog (const std::string& folder);

    /** The form is only borrowed. */
    void showUploadOptionsDialog (juce::Component& form, std::function<void()> onUpload);

    /** Shows the error, if there is one. True when there is none. */
    bool showResultMessage (const juce::String& error) const;

    /** The editor around the panel, or else the panel's outermost parent. */
    juce::Component& getParent() const;

private:
    using Window = std::unique_ptr<juce::AlertWindow>;
    using Answer = std::function<void (const juce::AlertWindow&)>;
    using NameAction = std::function<void (const std::string& name, const juce::AlertWindow&)>;

    Window createWindow (const juce::String& title, const juce::String& message) const;
    void show (Window, const juce::String& acceptText, Answer onAccept, int extraHeight) const;
    void askForName (Window, const juce::String& fieldName, NameAction) const;
    void confirmDeletion (const juce::String& title, const std::string& name, std::function<void()> action) const;
    void forEachManager (const std::function<juce::String (ProgramBankManager&)>& operation) const;
    void applyPresetInfo (const BrowserItem&, const std::map<std::string, std::string>& texts);

    juce::Component& panel;
    juce::ActionBroadcaster& broadcaster;
    Halden::juce_ext::AudioApplication& processor;
    const BrowserLibrary library;
    const std::vector<ProgramType> types;
};
