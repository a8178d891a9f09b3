#include "ui/settings/AnalyzerSettingBoxes.h"

#include "halden/core/Json.h"
#include "korvex/product/keys/SessionKeys.h"

const std::array<AnalyzerSettingBoxes::Setting, AnalyzerSettingBoxes::numSettings>& AnalyzerSettingBoxes::getSettings()
{
    // clang-format off
    static const std::array<Setting, numSettings> settings { {
        { SessionKeys::analyzerWindowSize, "Window Size", "Window size",
          { { "1 (Small)", 1024 }, { "2", 2048 }, { "3", 4096 }, { "4", 8192 }, { "5 (Large)", 16384 } } },
        { SessionKeys::analyzerWindowType, "Window Type", "Window type",
          { { "Rectangular", 1 }, { "Hann", 2 }, { "Hamming", 3 }, { "Blackman", 4 }, { "Blackman-Harris", 5 },
            { "Kaiser", 6 } } },
        { SessionKeys::analyzerPeakHoldTime, "Peak Hold Time", "Peak hold time",
          { { "Off", 1 }, { "200 ms", 200 }, { "300 ms", 300 }, { "500 ms", 500 }, { "1 s", 1000 }, { "2 s", 2000 },
            { "5 s", 5000 }, { "Forever", 999999 } } },
        { SessionKeys::analyzerAveragingTime, "Averaging Time", "Averaging time",
          { { "Off", 1 }, { "200 ms", 200 }, { "300 ms", 300 }, { "500 ms", 500 }, { "1 s", 1000 }, { "2 s", 2000 },
            { "5 s", 5000 }, { "10", 10000 } } },
        { SessionKeys::analyzerStereoMode, "Analyzer Stereo", "Stereo mode",
          { { "Average", 1 }, { "Separate", 2 } } },
        { SessionKeys::analyzerRefreshRate, "Refresh Rate", "Refresh rate",
          { { "30 Hz", 30 }, { "60 Hz", 60 }, { "120 Hz", 120 } } },
    } };
    // clang-format on

    return settings;
}

AnalyzerSettingBoxes::AnalyzerSettingBoxes (Halden::juce_ext::AudioApplication& processor,
                                            juce::ChangeBroadcaster& broadcaster)
    : application (processor)
{
    for (size_t index = 0; index < numSettings; ++index)
    {
        const auto& setting = getSettings()[index];
        auto& box = boxes[index];
        box.setTitle (setting.popupLabel);

        for (const auto& [text, value] : setting.items)
            box.addItem (text, value);

        box.onChange = [this, &setting, &box, &broadcaster]
        {
            (void) application.setSessionMetadataChecked (setting.key, box.getSelectedId());
            broadcaster.sendChangeMessage();
        };
    }
}

void AnalyzerSettingBoxes::showStoredValues()
{
    for (size_t index = 0; index < numSettings; ++index)
    {
        const auto stored = application.getSessionMetadata (getSettings()[index].key);
        boxes[index].setSelectedId (Halden::json::asInt (stored), juce::dontSendNotification);
    }
}
