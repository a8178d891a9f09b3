#pragma once

#include "halden/juce_ext/application/BackgroundJobOwner.h"
#include "ui/widgets/view/EditorRoot.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace support
{
/** Makes a component a real, focused window of its own, as a host does with the editor. */
void showOnDesktop (juce::Component& component);

/** A plug-in instance that makes no sound. Add the parameters that a test needs. */
class SilentProcessor : public juce::AudioProcessor, public Halden::juce_ext::BackgroundJobOwner
{
public:
    const juce::String getName() const override { return "Silent"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

/** A real window that stands in for the plug-in editor: alerts open in it, and its processor owns the progress jobs
    that its views start. Derive from it to add the host interfaces that a view looks for. */
class ViewWindow : public juce::AudioProcessorEditor, public EditorRoot, public juce::DragAndDropContainer
{
public:
    explicit ViewWindow (juce::AudioProcessor& owner, int width = 1600, int height = 952);

    /** Adds the view, which is not owned, as a visible child with the bounds that it has. */
    void show (juce::Component& view);

    void paint (juce::Graphics&) override;
};
} // namespace support
