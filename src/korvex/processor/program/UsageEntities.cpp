/*
 * Collects usage entities from a program's entries, its exchange id and the traces its models
 * refer to. The first entity is the profile or the product, and its main flag decides whether a
 * signal chain may be the main one. One table of model entries drives both the trace lookup and
 * the test for relevant keys.
 */
#include "korvex/processor/program/UsageEntities.h"

#include "korvex/product/TraceText.h"
#include "korvex/product/keys/ProgramKeys.h"

namespace
{
constexpr auto productUsageId = "Default";
constexpr char unitSeparator = '\x1f';

// Pairs a model's entry with the bank manager that holds its traces; both compressors share one.
constexpr std::pair<const char*, ProgramType> traceEntries[] {
    { ProgramKeys::compressorModel, ProgramType::compressorTrace },
    { ProgramKeys::compressor2Model, ProgramType::compressorTrace },
    { ProgramKeys::saturationModel, ProgramType::tracerModel },
};

UsageEntity getProfileOrProduct (const Halden::Program& program, const KorvexProfilesManager& profiles)
{
    const auto packName = program.getMetadataText (ProgramKeys::profilePack);
    const int packIndex = packName != ProgramValues::defaultName ? profiles.indexOfPack (packName) : -1;

    // Reached for the default pack name and for a pack that the manager does not know.
    if (packIndex < 0)
        return { .usageId = productUsageId };

    const auto profileName = program.getMetadataText (ProgramKeys::profileName);
    return { .usageId = profiles.getPack (packIndex).getUsageId() + unitSeparator + profileName, .isMainEntity = true };
}

std::string findExchangeId (const std::string& model, const ProgramBankManager& traces)
{
    // Gives an empty id if the text does not parse or the trace is not found, and the caller then
    // adds nothing.
    const auto reference = TraceReference::parse (model);
    const auto trace = reference ? traces.copyProgram (reference->bank, reference->program) : std::nullopt;
    return trace ? trace->getExchangeId() : std::string();
}
} // namespace

std::vector<UsageEntity> findUsageEntities (const Halden::Program& program, const KorvexProfilesManager& profiles,
                                            ProgramBankManagerStore& store)
{
    std::vector entities { getProfileOrProduct (program, profiles) };

    if (program.getMetadataText (ProgramKeys::tracerPresetType) == ProgramValues::signalChainPreset
        && ! program.getExchangeId().empty())
    {
        // A profile that is already the main entity keeps that role.
        const bool isMain = ! entities.front().isMainEntity;
        entities.push_back ({ .usageId = program.getExchangeId(), .isMainEntity = isMain, .isExchangeEntity = true });
    }

    // Two compressors that use the same trace add its id twice.
    for (const auto& [key, type] : traceEntries)
        if (const auto id = findExchangeId (program.getMetadataText (key), store.getManager (type)); ! id.empty())
            entities.push_back ({ .usageId = id, .isExchangeEntity = true });

    return entities;
}

bool affectsUsageEntities (const std::string& key)
{
    using namespace ProgramKeys;

    // Must name each entry that findUsageEntities reads, or a change to it goes unnoticed.
    return key == profilePack || key == profileName || key == tracerPresetType
           || std::ranges::any_of (traceEntries, [&] (const auto& entry) { return key == entry.first; });
}
