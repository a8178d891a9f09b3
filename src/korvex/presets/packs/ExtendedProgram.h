#pragma once

#include "korvex/presets/packs/ArtistPackInterface.h"

/** One preset of a pack, by name, as it is handed to the views. */
class ExtendedProgram final : public ArtistPackInterface::PresetInterface
{
public:
    ExtendedProgram (std::string bank, std::string name) : bankName (std::move (bank)), programName (std::move (name))
    {
    }

    const std::string& getBankName() const { return bankName; }
    std::string getName() const override { return programName; }

    /** Does nothing with a processor that is not the plug-in's. */
    void loadIntoProcessor (juce::AudioProcessor& processor) const override;

private:
    std::string bankName, programName;
};
