#pragma once

#include "ui/browsers/ContextMenus.h"
#include "ui/browsers/panel/UserPresetsComponent.h"

/** Builds the context menu of a presets panel for a preset, a folder or the background. Its entries hold names, and
    do nothing once the panel is gone. */
class PresetMenu
{
public:
    using Panel = UserPresetsComponent;

    PresetMenu (Panel&, BrowserItem, Panel::MenuOrigin);

    void show() const { openMenuAtMouse (menu, panel); }

private:
    using Action = std::function<void (Panel&, const BrowserItem&)>;
    using FolderAction = std::function<void (Panel&, const BrowserItem&, const std::string& folder)>;

    std::function<void()> bind (Action) const;
    void add (const juce::String& text, bool isEnabled, Action);
    void addFolderMenu (const juce::String& text, bool isEnabled, const std::string& leftOut, FolderAction);

    void addCurrentPresetHeading();
    void addFolderEntries();
    void addPresetEntries (bool exists);
    void addLoadedPresetEntries();
    void addRevealEntry();
    void addUploadEntries (const juce::String& text);
    void addTreeEntries();

    static void upload (Panel&, const BrowserItem&, const PresetUploader::Options&);
    static void askToSaveIn (Panel&, const BrowserItem&, const std::string& folder);

    Panel& panel;
    const BrowserItem item;
    const ProgramBankManager& manager;
    const bool showsTraceEntries;
    juce::PopupMenu menu;
};
