/*
 * Sets up the four managers: user presets as plain JSON with the legacy import, and three kinds of
 * trace under the shared file key. Once all are loaded, the constructor gives each trace manager
 * the bank folders of the others, so the same banks exist across them. A type filter ties each
 * manager to one preset type.
 */
#include "korvex/presets/banks/ProgramBankManagerStore.h"

#include "korvex/presets/banks/ProgramFileKey.h"
#include "korvex/product/ProductFolders.h"
#include "korvex/product/PrototypeProgram.h"
#include "korvex/product/keys/ProgramKeys.h"

#include <set>

namespace
{
constexpr auto legacyBankExtension = "bank";

ProgramBankManager::TypeFilter acceptOnly (const char* presetType)
{
    // The lambda keeps the pointer and not the text, so the string must outlive the manager.
    return [presetType] (const Halden::Program& program)
    { return program.getMetadataText (ProgramKeys::tracerPresetType) == presetType; };
}

ProgramBankManager makeTraceManager (const juce::File& folder, std::string extension, const char* presetType)
{
    // The returned object is built in place, which it has to be, since a manager holds a mutex and
    // cannot be moved or copied.
    return { folder, std::move (extension), getPrototypeProgram(), acceptOnly (presetType), getProgramFileKey() };
}
} // namespace

ProgramBankManagerStore::ProgramBankManagerStore()
    : userPresets (getUserPresetsFolder(), getUserPresetExtension(), getPrototypeProgram(),
                   acceptOnly (ProgramValues::userPreset), getBanksFolder(), legacyBankExtension),
      userTraces (makeTraceManager (getUserTracesFolder(), getUserTraceExtension(), ProgramValues::signalChainPreset)),
      compressorTraces (makeTraceManager (getTracerCompressorsFolder(), getCompressorTraceExtension(),
                                          ProgramValues::compressorPreset)),
      tracerModels (makeTraceManager (getTracerModelsFolder(), getTracerModelExtension(), ProgramValues::modelPreset))
{
    // Names are gathered first, so no folder is created while a manager's banks are being walked.
    // With A in one manager and A and B in another, all three are asked for A and B.
    std::set<std::string> traceBanks;

    for (const auto* manager : getTraceManagers())
        for (const auto& [bank, programs] : manager->getBanks())
            traceBanks.insert (bank);

    for (const auto& bank : traceBanks)
        createTraceFolder (bank);
}

ProgramType ProgramBankManagerStore::getTypeOf (const ProgramBankManager& manager)
{
    const auto managers = getAllManagers();
    const auto found = std::ranges::find (managers, &manager);
    jassert (found != managers.end());
    // The position is the type, so getAllManagers must list the managers in the order of the
    // ProgramType values.
    return static_cast<ProgramType> (found - managers.begin());
}

void ProgramBankManagerStore::createTraceFolder (const std::string& bank)
{
    for (auto* manager : getTraceManagers())
        manager->createFolder (bank);
}

std::optional<ProgramType> findBankTypeByName (const std::string& folderName)
{
    const auto* entry = findProgramTypeByFolder (folderName);
    return entry != nullptr ? std::optional (entry->type) : std::nullopt;
}
