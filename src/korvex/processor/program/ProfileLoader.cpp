/*
 * Applies a pack's program in three places: the host parameters, the current program's entries and
 * the engine itself. The constructor binds profile indices and entry keys to their host
 * counterparts, and this binder is also the filter, since unbound ones are skipped. load() notes
 * the locked modules and their places first, passes the locks to both apply steps, and puts the
 * places back afterwards. The matching EQ and its level bypass the binder and go straight to the
 * engine.
 */
#include "korvex/processor/program/ProfileLoader.h"

#include "halden/core/Text.h"
#include "halden/core/encoding/Base64.h"
#include "korvex/product/ParameterIndex.h"
#include "korvex/product/ProfileLayout.h"
#include "korvex/product/PrototypeProgram.h"
#include "korvex/product/keys/ProgramKeys.h"

namespace
{
constexpr float unityPreLimiterLevel = 0.5f;

// Bound by the constructor under their own names, as applyEntries passes over a key that is not
// bound.
constexpr const char* traceAttributeKeys[] { ProgramKeys::tracePreamp,   ProgramKeys::traceCompressor,
                                             ProgramKeys::traceMasterEq, ProgramKeys::traceEffect,
                                             ProgramKeys::traceNotes,    ProgramKeys::traceCategory };

bool contains (const auto& list, const auto& item)
{
    return std::ranges::find (list, item) != list.end();
}
} // namespace

std::optional<ProfileReference> ProfileReference::parse (const std::string& text)
{
    // The Base64 alphabet has no '|', so a separator inside a name cannot split the text. Parts
    // after the second are ignored.
    const auto parts = Halden::splitText (text, '|');

    if (parts.size() < 2)
        return std::nullopt;

    try
    {
        ProfileReference reference { Base64::decode (parts[0]), Base64::decode (parts[1]) };

        if (reference.pack != ProgramValues::defaultName && reference.profile != ProgramValues::defaultName)
            return reference;
    }
    catch (const std::runtime_error&)
    {
        // The rest of the program still loads.
    }

    return std::nullopt;
}

std::string ProfileReference::toText() const
{
    return Base64::encode (pack) + "|" + Base64::encode (profile);
}

ProfileLoader::ProfileLoader (Halden::juce_ext::AudioApplication& owner, Halden::KorvexTracer& engineToDrive,
                              ChainEditor& chain)
    : application (owner),
      engine (engineToDrive),
      chainEditor (chain)
{
    for (int hostIndex = 0; hostIndex < ParameterIndex::count; ++hostIndex)
    {
        // The levels around the plug-in are the user's.
        const bool isLevel = hostIndex == ParameterIndex::inputLevel || hostIndex == ParameterIndex::outputLevel;

        // Binds from profile to host. A negative index means that profiles have no place for this
        // parameter.
        if (const int profileIndex = ProfileLayout::getProfileIndex (hostIndex); profileIndex >= 0 && ! isLevel)
            profileParameterBinder.bindIndices (profileIndex, hostIndex);
    }

    // The matching EQ is left out because applyEngineValues hands it to the engine directly.
    for (const auto& [key, defaultValue] : getChainEntryDefaults())
        if (key != ProgramKeys::matchingEq)
            profileParameterBinder.bindNames (key, key);

    for (const auto* key : traceAttributeKeys)
        profileParameterBinder.bindNames (key, key);
}

void ProfileLoader::load (const Halden::Program& profile, bool notifyHost)
{
    // Read before the profile is applied, because its entries may replace the places that
    // restorePositions needs.
    const auto locked = getLockedModules();
    std::map<ModuleId, int> lockedPositions;

    for (const auto* module : locked)
        if (const int position = chainEditor.getPosition (module->id); position > 0)
            lockedPositions[module->id] = position;

    if (notifyHost)
    {
        applyParameters (profile, locked);
        applyEntries (profile, locked);
    }

    applyEngineValues (profile);
    restorePositions (lockedPositions);
    engine.requestReset();
    rememberOrigin (profile);
}

void ProfileLoader::setOwnMatchingEq (const std::string& responses)
{
    // Set together, so that the level from an earlier profile does not stay on with the new
    // responses.
    engine.setMetadataValue (ProgramKeys::matchingEq, responses);
    engine.setParameterValue (Halden::EngineIndex::preLimiterOutputLevel, unityPreLimiterLevel);
}

ProfileLoader::Modules ProfileLoader::getLockedModules() const
{
    Modules locked;

    // Locks are session metadata, apart from the program entries that a load writes. The pointers
    // stay valid because getAll() returns one static table.
    for (const auto& module : ModuleDescriptions::getAll())
        if (Halden::json::asBool (application.getSessionMetadata (module.lockKey)))
            locked.push_back (&module);

    return locked;
}

void ProfileLoader::applyParameters (const Halden::Program& profile, const Modules& locked)
{
    for (int index = 0; index < profile.getNumParameters(); ++index)
    {
        // Compares in the profile's numbering. The status is tested apart because
        // profileParameterIndices is built from the module's control runs.
        const auto ownsIndex = [index] (const ModuleDescription* module)
        { return index == module->profileStatusIndex || contains (module->profileParameterIndices, index); };

        if (profileParameterBinder.isSourceIndexBound (index) && std::ranges::none_of (locked, ownsIndex))
            application.setHostParameter (profileParameterBinder.getTargetIndex (index),
                                          profile.getParameterValue (index));
    }
}

void ProfileLoader::applyEntries (const Halden::Program& profile, const Modules& locked)
{
    for (const auto& keyAndEntry : profile.getMetadataMap())
    {
        const auto& entry = keyAndEntry.second;
        const auto ownsKey = [&] (const ModuleDescription* module) { return contains (module->modelKeys, entry.key); };

        if (profileParameterBinder.isSourceNameBound (entry.key) && std::ranges::none_of (locked, ownsKey))
            application.setProgramMetadataWithUndo (profileParameterBinder.getTargetName (entry.key), entry.value);
    }
}

void ProfileLoader::applyEngineValues (const Halden::Program& profile)
{
    // A shorter program has no such level, and the engine then keeps the one it had.
    if (profile.getNumParameters() > ProfileLayout::preLimiterOutputLevel)
    {
        const float level = profile.getParameterValue (ProfileLayout::preLimiterOutputLevel);
        engine.setParameterValue (Halden::EngineIndex::preLimiterOutputLevel, std::clamp (level, 0.0f, 1.0f));
    }

    engine.setMetadataValue (ProgramKeys::matchingEq, profile.getMetadataText (ProgramKeys::matchingEq));
}

void ProfileLoader::restorePositions (const std::map<ModuleId, int>& positions)
{
    for (const auto& [module, position] : positions)
    {
        // Taking the module out first makes the insert a move, and SwitchOn::no leaves its status
        // to the locked setting.
        chainEditor.remove (module, Undoable::no);
        chainEditor.insert (module, position, SwitchOn::no, Undoable::no);
    }

    if (! positions.empty())
        chainEditor.normalise();
}

void ProfileLoader::rememberOrigin (const Halden::Program& profile)
{
    const ProfileReference reference { profile.getBank(), profile.getName() };

    // The encoded reference is for parse(); findUsageEntities reads the two plain names and
    // compares the preset type with signalChainPreset.
    application.setProgramMetadata (ProgramKeys::profileReference, reference.toText());
    application.setProgramMetadata (ProgramKeys::profileName, reference.profile);
    application.setProgramMetadata (ProgramKeys::profilePack, reference.pack);
    application.setProgramMetadata (ProgramKeys::tracerPresetType, ProgramValues::userPreset);
}
