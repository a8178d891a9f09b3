#pragma once

#include "korvex/settings/PluginVersionChecker.h"
#include "ui/widgets/concertina/CustomConcertinaPanel.h"

/** The sidebar's "Update" entry, which says beside its title when the installed version is not the latest release. */
class SoftwareUpdateSidebarComponent : public CustomConcertinaPanel::PanelHeader, private juce::AsyncUpdater
{
public:
    SoftwareUpdateSidebarComponent();
    ~SoftwareUpdateSidebarComponent() override;

    const juce::String& getBadgeText() const { return badgeText; }

    void paint (juce::Graphics&) override;

private:
    void handleAsyncUpdate() override;

    const std::shared_ptr<PluginVersionChecker> checker = PluginVersionChecker::getSharedInstance();
    juce::String badgeText;
};
