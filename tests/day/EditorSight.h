#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Something to look for in the editor. */
struct Sought
{
    static Sought button (const char* text);
    static Sought textField();

    /** By its class, which must be one of the global namespace. */
    static Sought view (const std::string& className);

    Sought inside (const Sought& ancestor) const;

    std::string description;
    std::function<bool (juce::Component&)> matches;
};

/** A user's eyes: tells what the editor of a loaded VST3 shows, and where. It changes nothing.

    The components belong to the plug-in's own copy of JUCE. Their members may be read, but a juce::String of theirs
    must not be copied, and whatever asks the desktop (isShowing, focus, screen positions) would ask the wrong one.
*/
class EditorSight
{
public:
    /** The plug-in's editor must stay open for as long as this is used. */
    explicit EditorSight (juce::AudioPluginInstance& plugin);

    /** The matches that a click would reach now: enabled, uncovered, and inside the alert if one is open. */
    std::vector<juce::Component*> findAll (const Sought&) const;

    bool isAlertOpen() const { return &getActiveArea() != &editor; }
    juce::Point<int> getCentre (const juce::Component&) const;
    int getWidth() const { return editor.getWidth(); }

private:
    juce::Component& getActiveArea() const;
    bool isUncovered (const juce::Component&) const;

    juce::Component& editor;
};
