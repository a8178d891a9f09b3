#pragma once

#include "korvex/engine/KorvexTracer.h"
#include "korvex/processor/program/ChainEditor.h"

/** The profile that a program came from, as its "ProfileReference" entry names it. */
struct ProfileReference
{
    /** Nothing for a damaged text, or for one that names the pack or the profile "Default". */
    static std::optional<ProfileReference> parse (const std::string& text);

    std::string toText() const;

    std::string pack, profile;
};

/** Applies the programs of artist packs to the host parameters, the current program and the engine. */
class ProfileLoader
{
public:
    ProfileLoader (Halden::juce_ext::AudioApplication& owner, Halden::KorvexTracer& engineToDrive, ChainEditor& chain);

    /** A locked module keeps its controls, its models and its place. Without notifyHost, only what the engine alone
        holds is applied: the matching EQ and its level.
    */
    void load (const Halden::Program& profile, bool notifyHost);

    /** Gives the engine a matching EQ that comes from no profile, at unity gain. */
    void setOwnMatchingEq (const std::string& responses);

private:
    using Modules = std::vector<const ModuleDescription*>;

    Modules getLockedModules() const;
    void applyParameters (const Halden::Program& profile, const Modules& locked);
    void applyEntries (const Halden::Program& profile, const Modules& locked);
    void applyEngineValues (const Halden::Program& profile);
    void restorePositions (const std::map<ModuleId, int>& positions);
    void rememberOrigin (const Halden::Program& profile);

    Halden::juce_ext::AudioApplication& application;
    Halden::KorvexTracer& engine;
    ChainEditor& chainEditor;
    Halden::ParameterBinder profileParameterBinder;
};
