#pragma once

#include "ui/capture/screens/TracerScreen.h"

/** Follows a running trace: a row for each step reached, and a percentage under the two long ones. */
class TracerComponentTracingScreen final : public TracerScreen
{
public:
    explicit TracerComponentTracingScreen (TracerComponent& owner);

    void refreshView() override;
    void layoutComponents() override;

private:
    struct StepRow
    {
        StepRow (int stepNumber, const juce::String& text);

        // A bar is only animated by itself while its progress is unknown.
        double unknownProgress = -1.0;

        AutoResizableLabel label;
        juce::ProgressBar busyIndicator { unknownProgress };
        juce::DrawableButton doneMark;
    };

    void paintTexts (juce::Graphics&) override;

    std::vector<std::unique_ptr<StepRow>> rows;

    double shownProgress = 0.0;
    juce::ProgressBar dynamicFitBar { shownProgress }, trainingBar { shownProgress };
};
