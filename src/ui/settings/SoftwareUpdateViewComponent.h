#pragma once

#include "korvex/settings/PluginVersionChecker.h"
#include "ui/settings/BackButton.h"
#include "ui/widgets/dialogs/PopupMixins.h"
#include "ui/widgets/view/AutoScaling.h"

/** The update page: the installed and the latest version, what is new, and the way to the installer.

    It is an always-on-top child of the editor, opened by making it modal. Each opening starts a check and dims the
    editor. It chooses its own design height, and stays centred in its parent.
*/
class SoftwareUpdateViewComponent : public PaintBackgroundAndBorderMixin<AutoScalingMixin<juce::Component>>,
                                    private juce::AsyncUpdater
{
public:
    explicit SoftwareUpdateViewComponent (const juce::String& name = "SoftwareUpdateViewComponent");
    ~SoftwareUpdateViewComponent() override;

    void visibilityChanged() override;
    void parentSizeChanged() override { updateDimmer(); }
    void resized() override;

private:
    class BackgroundDimmer : public juce::Component
    {
    public:
        void paint (juce::Graphics&) override;
    };

    void handleAsyncUpdate() override;

    void setUpTexts();
    void setUpButtons();
    void applyFonts();
    void placeCentred (juce::Component& child, juce::Rectangle<int> size, int centreX, int centreY);
    void updateDimmer();

    void startCheck();
    void showOverview();
    void showChangelog();
    void showOnly (std::initializer_list<juce::Component*> children);
    int measureSummary() const;

    const std::shared_ptr<PluginVersionChecker> checker = PluginVersionChecker::getSharedInstance();
    VersionInfo info = checker->getInfo();

    BackgroundDimmer dimmer;
    CloseButtonX closeButton { "Close" };
    BackButton backButton { "Back" };
    juce::Label title, message, whatsNewLabel { {}, "What's new:" };
    juce::TextEditor summary, changelog;
    juce::TextButton downloadButton, checkButton { "Check For Updates" };
    juce::HyperlinkButton changelogLink { "View the full changelog", {} };
    juce::Label installedCaption { {}, "Installed version:" }, latestCaption { {}, "Latest version:" };
    juce::Label installedValue { {}, info.installedVersion }, latestValue;

    double endlessProgress = 100.0;
    juce::ProgressBar progressBar { endlessProgress };
};
