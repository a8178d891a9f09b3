#pragma once

#include "halden/juce_ext/application/AudioApplication.h"

#include <array>

/** A combo box for each of the analysers' settings, which are session metadata of the processor.
    A choice is stored at once, and announced through the broadcaster. The owner places the boxes. */
class AnalyzerSettingBoxes
{
public:
    static constexpr size_t numSettings = 6;

    struct Setting
    {
        const char* key;
        const char* popupLabel;
        const char* panelLabel;
        std::vector<std::pair<const char*, int>> items; ///< the text, and the value that is stored
    };

    static const std::array<Setting, numSettings>& getSettings();

    AnalyzerSettingBoxes (Halden::juce_ext::AudioApplication& processor, juce::ChangeBroadcaster& broadcaster);

    /** A stored value that is none of a box's items leaves that box without a selection. */
    void showStoredValues();

    juce::ComboBox& operator[] (size_t index) { return boxes[index]; }

private:
    Halden::juce_ext::AudioApplication& application;
    std::array<juce::ComboBox, numSettings> boxes;
};
