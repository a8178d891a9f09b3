#pragma once

#include "ui/widgets/labels/AutoResizableLabel.h"
#include "ui/widgets/view/AudioApplicationEditor.h"

class KorvexProfilerAudioProcessor;

/** Names the pack and the profile that the current program comes from. Its arrows choose nothing themselves: they
    broadcast "PreviousProfile" and "NextProfile". All of it is disabled unless that profile is installed. */
class ProfileInfoComponent final : public Halden::juce_ext::AudioApplicationEditor,
                                   public juce::ActionBroadcaster,
                                   private juce::ChangeListener,
                                   private juce::ActionListener
{
public:
    ProfileInfoComponent (KorvexProfilerAudioProcessor&, const juce::String& name);
    ~ProfileInfoComponent() override;

    void updateTexts();

    /** Called for a click on the names. */
    std::function<void (const std::string& packName)> onPackClicked;

    void layoutComponents() override;

private:
    void setUpArrow (juce::TextButton&, const juce::String& message);

    void changeListenerCallback (juce::ChangeBroadcaster*) override { updateTexts(); }
    void actionListenerCallback (const juce::String& message) override;

    KorvexProfilerAudioProcessor& plugin;
    std::string packName;

    AutoResizableLabel packLabel, profileLabel, separator { {}, "|" };
    juce::TextButton previousButton { "<-" }, nextButton { "->" }, nameButton;
};
