#pragma once

#include "korvex/engine/ChainModules.h"
#include "korvex/engine/ParameterLayouts.h"

#include <span>

namespace Halden
{
/** Knows which module parameters each chain parameter drives. Sending neither allocates nor locks, on any thread. */
class ParameterRoutes
{
public:
    explicit ParameterRoutes (ChainModules& modules);

    /** An index that drives no module parameter changes nothing. */
    void send (int chainIndex, float value) const;

private:
    using Models = std::span<const ChainModules::Model>;

    struct Target
    {
        ProgrammableComponent* component;
        int index;
        bool takesComplement;
    };

    /** Consecutive chain indices go to the listed module indices. */
    void addList (int firstChainIndex, Models models, std::initializer_list<int> moduleIndices);

    /** Consecutive chain indices go to the module indices from first to last. */
    void addRun (int firstChainIndex, Models models, int first, int last);

    void addMix (int chainIndex, Models models, int dryIndex, int wetIndex);
    void add (int chainIndex, Models models, int moduleIndex, bool takesComplement = false);

    void addEq (Models eq, int controls, int shapes, int slopes);
    void addCompressor (Models models, int controls, int traceValues, int tracerControls);
    void addDelay (Models delay);
    void addReverb (Models reverb);

    std::array<std::vector<Target>, ChainIndex::count> targets;
};
} // namespace Halden
