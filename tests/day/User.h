#pragma once

#include "day/EditorSight.h"
#include "host/HostWindow.h"

/** Someone in front of the host's window, with the X server's own pointer and keyboard. Constructing one opens the
    editor. Every action first waits until its target can be seen, and throws if that never happens.
*/
class User
{
public:
    explicit User (juce::AudioPluginInstance& plugin) : window (plugin), sight (plugin) {}

    /** Delivers messages until the condition holds. The limit is for a very busy machine. */
    void waitFor (const std::string& description, const std::function<bool()>& condition);

    /** Gives the centre of the match with that index, in the editor's pixels. */
    juce::Point<int> waitFor (const Sought&, size_t index = 0);

    /** Turns a point of the full-size editor into one of the editor as it is. */
    juce::Point<int> fromDesign (juce::Point<int>) const;

    /** Waits until no alert is open, as there is nothing else to tell that the click would arrive. */
    void click (juce::Point<int>);
    void click (const Sought&, size_t index = 0);
    void drag (juce::Point<int> from, juce::Point<int> to);

    /** Types without clicking first, and waits until the field holds the text. */
    void typeInto (const Sought& field, const juce::String& text, size_t index = 0);

    /** In xdotool's names, with blanks between them. */
    void press (const juce::String& keys);

    /** Answers JUCE's own file chooser with a file of the folder that it starts in. */
    void chooseFile (const juce::String& chooserTitle, const juce::String& fileName);

    /** Into the build's "pictures" folder. */
    void takePicture (const std::string& name);

    host::HostWindow window;
    const EditorSight sight;

private:
    juce::Point<int> toScreen (juce::Point<int>) const;
};
