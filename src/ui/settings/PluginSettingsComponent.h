#pragma once

#include "ui/settings/AnalyzerSettingBoxes.h"
#include "ui/widgets/dialogs/PopupMixins.h"
#include "ui/widgets/labels/AutoResizableLabel.h"
#include "ui/widgets/view/AudioApplicationEditor.h"

/** The "Plugin Settings" popup: the editor's size, the analysers' settings and the manual.

    Its owner adds it to the editor, makes it modal, and hides it when that state ends.
    It sends a change message after each change of an analyser setting.
*/
class PluginSettingsComponent : public AdvancedPopupMixin<Halden::juce_ext::AudioApplicationEditor>,
                                public juce::ChangeBroadcaster
{
public:
    PluginSettingsComponent (Halden::juce_ext::AudioApplication& processor,
                             Halden::juce_ext::AudioApplicationEditor& editor, const juce::String& name);

    void refreshView() override;
    void layoutComponents() override;

private:
    class NoteLabel : public AutoResizableLabel
    {
    public:
        NoteLabel();
    };

    void addRow (NoteLabel& label, juce::ComboBox& box);
    void placeRow (int row, NoteLabel& label, juce::ComboBox& box);
    void applyInterfaceSize();
    void openManual();

    Halden::juce_ext::AudioApplication& application;
    Halden::juce_ext::AudioApplicationEditor& pluginEditor;

    AutoResizableLabel title { {}, "Plugin Settings" };
    NoteLabel sizeLabel;
    juce::ComboBox sizeBox;
    std::array<NoteLabel, AnalyzerSettingBoxes::numSettings> analyzerLabels;
    AnalyzerSettingBoxes analyzerBoxes;
    juce::TextButton manualButton { "User Manual" };
};
