/*
 * Presents one pack to the profiles manager by combining two sources that the installer holds: the
 * metadata, and the content that exists once the pack is installed. Content is fetched anew on
 * each call and may be null, so every getter that uses it has an answer for a pack without
 * content.
 */
#include "korvex/presets/packs/ProgramBankReference.h"

#include "korvex/presets/packs/ExtendedProgram.h"
#include "korvex/presets/packs/KorvexProfilesManager.h"

// The installer receives this object while it is still being constructed. It is declared as the
// last member, so profiles and progress are already initialised by then.
ProgramBankReference::ProgramBankReference (const platform::Path& metadataFile, KorvexProfilesManager& profilesManager)
    : profiles (profilesManager),
      installer (metadataFile, profilesManager, *this)
{
}

std::string ProgramBankReference::getDescription() const
{
    // The argument of value_or is built even when the metadata has a description, so getName and
    // getNumPresets run on each call.
    return installer.getMetadata().description.value_or (
        "The " + getName() + " expansion pack offers " + std::to_string (getNumPresets())
        + " presets designed to enhance your mixing workflow with professional signal chains.");
}

juce::Image ProgramBankReference::getImage() const
{
    const auto* content = installer.getContent();
    return content != nullptr ? content->picture : juce::Image();
}

juce::Image ProgramBankReference::getLogoImage() const
{
    return profiles.getProductPicture (logoImageName);
}

const Halden::ProgramBank* ProgramBankReference::getBank() const
{
    const auto* content = installer.getContent();
    return content != nullptr ? content->bank.get() : nullptr;
}

std::span<const SearchCandidate> ProgramBankReference::getSearchCandidates() const
{
    if (const auto* content = installer.getContent())
        return content->searchCandidates;

    return {};
}

int ProgramBankReference::getNumPresets() const
{
    const auto* bank = getBank();
    // The installed bank's own count takes precedence over the number that the metadata states.
    return bank != nullptr ? bank->getNumPrograms() : installer.getMetadata().numPresets;
}

std::vector<std::unique_ptr<ArtistPackInterface::PresetInterface>> ProgramBankReference::getPresets() const
{
    std::vector<std::unique_ptr<PresetInterface>> presets;

    if (const auto* bank = getBank())
        for (int index = 0; index < bank->getNumPrograms(); ++index)
            presets.push_back (std::make_unique<ExtendedProgram> (getName(), bank->getProgram (index).getName()));

    return presets;
}

void ProgramBankReference::updatePackMetadata (const platform::Path& metadataFile)
{
    const auto update = PackMetadata::read (metadataFile);

    // With version 3 in use, an update naming 3 is ignored and one naming 4 is taken, as is one
    // that names none. A current pack without a version counts as 0.
    if (update && (! update->version || *update->version > getVersion()))
        installer.readPackMetadata (metadataFile);
}
