#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace host
{
/** A plug-in's editor in a window on the screen, which follows the editor's size. */
class HostWindow final : public juce::DocumentWindow
{
public:
    /** Throws std::runtime_error if there is no display or no editor. */
    explicit HostWindow (juce::AudioPluginInstance& plugin);

    /** Writes what the screen shows of the window as a PNG. */
    [[nodiscard]] bool savePicture (const juce::File& file);

    void closeButtonPressed() override;
};
} // namespace host
