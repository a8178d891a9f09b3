#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** Asks the user for a file to open, without blocking. Destroying it closes the dialog. Message thread only. */
class FileDialog
{
public:
    struct Request
    {
        juce::String title;
        juce::File startLocation;
        juce::String patterns; // Such as "*.png;*.jpg".
    };

    FileDialog() = default;

    /** onChosen is called later, and only if the user chose a file and this object still exists. */
    void chooseFileToOpen (const Request& request, std::function<void (const juce::File&)> onChosen);

    /** Answers in place of the user. An empty juce::File cancels. */
    using Chooser = std::function<juce::File (const Request&)>;

    /** Replaces the system's dialog for the whole process; an empty function gives it back. */
    static void setChooser (Chooser replacement);

private:
    std::unique_ptr<juce::FileChooser> systemChooser;

    JUCE_DECLARE_WEAK_REFERENCEABLE (FileDialog)
    JUCE_DECLARE_NON_COPYABLE (FileDialog)
};
