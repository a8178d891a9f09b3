#pragma once

#include "korvex/product/ProgramTypes.h"
#include "ui/editor/header/ProfileInfoComponent.h"
#include "ui/editor/header/RoutingSelector.h"
#include "ui/settings/AudioAnalyzerSettingsComponent.h"
#include "ui/settings/PluginSettingsComponent.h"

class KorvexProfilerAudioProcessorEditor;

/** The bar across the top: the profile display, undo and redo, the save menu, the settings popup and the routing. */
class HeaderComponent final : public Halden::juce_ext::AudioApplicationEditor
{
public:
    HeaderComponent (KorvexProfilerAudioProcessor&, KorvexProfilerAudioProcessorEditor&, const juce::String& name);

    ProfileInfoComponent& getProfileDisplay() { return profileDisplay; }

    /** It becomes a child of the editor when it is first shown. */
    PluginSettingsComponent& getSettingsPopup() { return settingsPopup; }

    void refreshView() override;
    void tickView() override { tickChild (profileDisplay); }
    void layoutComponents() override;

private:
    void addButton (FilmStripToggleButton&, const juce::String& title, std::function<void()> action);
    void showPluginSettingsPopup();

    void showSaveMenu();
    void handleSaveMenuResult (int result, ProgramType);
    void askToReplace (ProgramType);
    void saveAsNew (ProgramType);

    KorvexProfilerAudioProcessor& plugin;
    KorvexProfilerAudioProcessorEditor& editor;

    ProfileInfoComponent profileDisplay;
    FilmStripToggleButton undoButton, redoButton, saveButton, settingsButton;
    RoutingSelector routing;
    AudioAnalyzerSettingsComponent analyserSettings; // Not shown: the popup offers the same settings.
    PluginSettingsComponent settingsPopup;
};
