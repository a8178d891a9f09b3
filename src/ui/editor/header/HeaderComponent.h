#pragma once

#include "korvex/product/ProgramTypes.h"
#include "ui/editor/header/ProfileInfoComponent.h"
#include "ui/editor/header/RoutingSelector.h"

class KorvexProfilerAudioProcessorEditor;

/** The bar across the top: the profile display, undo and redo, the save menu, the settings popup and the routing. */
class HeaderComponent final : public Halden::juce_ext::AudioApplicationEditor
{
public:
    HeaderComponent (KorvexProfilerAudioProcessor&, KorvexProfilerAudioProcessorEditor&, const juce::String& name);

    ProfileInfoComponent& getProfileDisplay() { return profileDisplay; }

    void refreshView() override;
    void tickView() override { tickChild (profileDisplay); }
    void layoutComponents() override;

private:
    void addButton (FilmStripToggleButton&, const juce::String& title, std::function<void()> action);

    KorvexProfilerAudioProcessor& plugin;
    KorvexProfilerAudioProcessorEditor& editor;

    ProfileInfoComponent profileDisplay;
    FilmStripToggleButton undoButton, redoButton, saveButton, settingsButton;
    RoutingSelector routing;
};
