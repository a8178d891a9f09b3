#pragma once

#include "korvex/product/ModuleDescriptions.h"

namespace Halden
{
/** The order in which the chain runs its slots, as the modules' positions give it. A plain value. */
class ModuleOrder
{
public:
    /** The matching EQ has a slot but no position: it runs just before the limiter, or last when there is none. */
    static constexpr auto matchingEqSlot = ModuleId::none;

    using Slots = std::array<ModuleId, numModules + 1>;

    /** Starts with every module outside the chain. */
    ModuleOrder() { sort(); }

    void setPosition (ModuleId module, int position);

    bool contains (ModuleId slot) const { return getKey (slot) > 0.0; }

    /** Whether the module stands behind all the others. Sharing the last position is not enough. */
    bool isLast (ModuleId module) const;

    /** All of them. The modules outside the chain come first; they run bypassed, which keeps the latency. */
    const Slots& getSlots() const { return slots; }

private:
    double getKey (ModuleId slot) const;
    void sort();

    std::array<int, numModules> positions {};
    Slots slots {};
};
} // namespace Halden
