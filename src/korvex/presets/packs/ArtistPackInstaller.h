#pragma once

#include "halden/core/programs/ProgramBank.h"
#include "korvex/presets/SearchCandidate.h"
#include "korvex/presets/packs/ArtistPackInterface.h"
#include "korvex/presets/packs/PackMetadata.h"

#include <condition_variable>
#include <mutex>

class KorvexProfilesManager;

/** Installs one pack on a thread of its own: checks its files, downloads them if they are missing or damaged, and
    builds its bank. Its getters may be called on any thread; the rest belongs to the message thread. */
class ArtistPackInstaller final : private juce::Thread
{
public:
    /** What an install produces. It never changes, and lives as long as the installer, even after an update. */
    struct Content
    {
        std::unique_ptr<const Halden::ProgramBank> bank;
        juce::Image picture;
        std::vector<SearchCandidate> searchCandidates;
    };

    /** Reads the metadata, which starts the install. */
    ArtistPackInstaller (const platform::Path& metadataFile, KorvexProfilesManager& manager,
                         juce::ChangeBroadcaster& ownerToNotify);

    /** Cancels the install and waits for its thread. */
    ~ArtistPackInstaller() override;

    /** Cancels a running install and starts afresh from this file. */
    void readPackMetadata (const platform::Path& metadataFile);
    void startInstall();

    /** Returns as soon as the install has ended, or has turned to the network. */
    void waitForLocalWork() const;

    const std::string& getPackName() const { return packName; }
    PackInstallStatus getStatus() const { return status; }
    PackMetadata getMetadata() const;

    /** Null unless the pack is installed. */
    const Content* getContent() const;

private:
    void run() override;
    void cancel();
    void setStatus (PackInstallStatus newStatus);

    PackInstallStatus install (const PackMetadata& pack);
    bool downloadAndVerify (const PackMetadata& pack);
    bool download (const PackMetadata& pack, const juce::File& archive);
    PackInstallStatus buildBank (const PackMetadata& pack);
    std::unique_ptr<Halden::ProgramBank> parseBankJson (std::string_view text) const;

    KorvexProfilesManager& profilesManager;
    juce::ChangeBroadcaster& owner;
    const std::string packName;

    mutable std::mutex mutex;
    mutable std::condition_variable stateChanged;
    std::atomic<PackInstallStatus> status { PackInstallStatus::idle };
    bool isUsingNetwork = false;
    PackMetadata metadata;
    std::vector<std::unique_ptr<const Content>> builds; // the last is the present one
};
