#pragma once

#include "ui/browsers/panel/UserPresetsComponent.h"
#include "ui/widgets/buttons/CloseButtonX.h"

/** The tabs "My Presets" and "My Traces". Its two panels are ready for use when it has been built. */
class PresetTabsComponent final : public AutoScalingMixin<juce::TabbedComponent>
{
public:
    static constexpr int presetsTab = 0, tracesTab = 1;

    /** The exit callback may be empty. */
    PresetTabsComponent (const BrowserContext&, std::function<void()> exitCallback, juce::Colour frontTextColour);
    ~PresetTabsComponent() override;

    void exitPresets();

    void paint (juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override;

    /** The presets panel, or for any trace type the traces panel. */
    UserPresetsComponent& getPanel (ProgramType type)
    {
        return type == ProgramType::userPreset ? mMyPresetsView : mMyTracesView;
    }

private:
    UserPresetsComponent mMyPresetsView, mMyTracesView;

    juce::TabBarButton* createTabButton (const juce::String& name, int index) override;
    void currentTabChanged (int index, const juce::String& name) override;

    BrowserHost& host;
    const std::function<void()> onExit;
    CloseButtonX exitButton { "Exit Presets" };
};
