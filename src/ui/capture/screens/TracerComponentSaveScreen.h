#pragma once

#include "ui/capture/screens/TracerScreen.h"

/** Shows while a finished trace is the current program, and waits for it to be refined and saved. */
class TracerComponentSaveScreen final : public TracerScreen
{
public:
    explicit TracerComponentSaveScreen (TracerComponent& owner);

    void layoutComponents() override;

private:
    juce::DrawableButton completeMark { "Complete", juce::DrawableButton::ImageFitted };
    AutoResizableLabel titleLabel { {}, "Tracing complete!" };
    AutoResizableLabel hintLabel { {}, "Refine your preset by tweaking the module parameters." };
    FancyTextButton saveButton { "Save" };
};
