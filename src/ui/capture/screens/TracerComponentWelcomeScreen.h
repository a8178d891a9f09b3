/*
 * Declares the opening page of the capture view, which owns its mode buttons and makes them in the
 * constructor.
 */
#pragma once

#include "ui/capture/screens/TracerScreen.h"

/** Offers the three kinds of capture. */
class TracerComponentWelcomeScreen final : public TracerScreen
{
public:
    explicit TracerComponentWelcomeScreen (TracerComponent& owner);

    void layoutComponents() override;

private:
    void paintTexts (juce::Graphics&) override;

    std::vector<std::unique_ptr<TextAndImageButton>> modeButtons;
};
