#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <string>
#include <vector>

enum class PackInstallStatus
{
    idle = 0, ///< its metadata is being read
    installing = 1,
    installed = 2,
    failed = 4,
    needsNewerProduct = 5
};

/** An artist pack as the views and the search see it. It sends a change message whenever its status changes. */
class ArtistPackInterface : public juce::ChangeBroadcaster
{
public:
    class PresetInterface
    {
    public:
        virtual ~PresetInterface() = default;

        virtual std::string getName() const = 0;
        virtual void loadIntoProcessor (juce::AudioProcessor& processor) const = 0;
    };

    virtual std::string getName() const = 0;
    virtual std::string getArtistName() const = 0;
    virtual std::string getSubtitle() const = 0;
    virtual std::string getDescription() const = 0;
    virtual std::string getReleaseDate() const = 0;

    /** Null until the pack is installed. */
    virtual juce::Image getImage() const = 0;

    /** The product's logo, the same for every pack: the views' own picture of it. Message thread only. */
    virtual juce::Image getLogoImage() const = 0;

    /** The announced number until the pack is installed. */
    virtual int getNumPresets() const = 0;

    /** In name order; none until the pack is installed. */
    virtual std::vector<std::unique_ptr<PresetInterface>> getPresets() const = 0;

    virtual PackInstallStatus getInstallStatus() const = 0;

    /** For a juce::ProgressBar. It stays at -1, which shows a bar without an end. */
    virtual double& getProgress() = 0;

    /** Tries again after a failure; does nothing in any other state. */
    virtual void startInstall() = 0;

    /** Waits while the files on this machine are checked and read, but never for a download. */
    virtual void waitWhileInstalling() const = 0;
};
