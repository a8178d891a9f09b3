#pragma once

#include "korvex/presets/packs/ArtistPackInstaller.h"

#include <span>

/** One artist pack of the profiles manager. Constructing it reads its metadata file and starts its install. */
class ProgramBankReference final : public ArtistPackInterface
{
public:
    ProgramBankReference (const platform::Path& metadataFile, KorvexProfilesManager& profilesManager);

    std::string getName() const override { return installer.getPackName(); }
    std::string getArtistName() const override { return installer.getMetadata().artistName.value_or (getName()); }
    std::string getSubtitle() const override { return installer.getMetadata().subtitle; }
    std::string getDescription() const override;
    std::string getReleaseDate() const override { return installer.getMetadata().releaseDate; }
    juce::Image getImage() const override;
    juce::Image getLogoImage() const override;
    int getNumPresets() const override;
    std::vector<std::unique_ptr<PresetInterface>> getPresets() const override;

    PackInstallStatus getInstallStatus() const override { return installer.getStatus(); }
    double& getProgress() override { return progress; }
    void startInstall() override { installer.startInstall(); }
    void waitWhileInstalling() const override { installer.waitForLocalWork(); }

    int getVersion() const { return installer.getMetadata().version.value_or (0); }

    /** How the usage reports name the pack: by its id on the exchange, or else by its name. */
    std::string getUsageId() const
    {
        const auto id = installer.getMetadata().id;
        return id.empty() ? getName() : id;
    }

    /** Null unless the pack is installed; never waits. It stays valid for as long as the pack lives. */
    const Halden::ProgramBank* getBank() const;

    /** None unless the pack is installed. */
    std::span<const SearchCandidate> getSearchCandidates() const;

    /** Installs from this file instead, unless it is unreadable or names a version that is not newer. */
    void updatePackMetadata (const platform::Path& metadataFile);

    /** The entry of the product's resource archive that getLogoImage gives. */
    static constexpr auto logoImageName = "KX Logo White.png";

private:
    KorvexProfilesManager& profiles;
    double progress = -1.0;
    ArtistPackInstaller installer;
};
