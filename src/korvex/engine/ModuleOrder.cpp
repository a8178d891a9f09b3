/*
 * Sorts the slots by a numeric key, anew after each position change, with a fixed order deciding
 * between equal keys.
 */
#include "korvex/engine/ModuleOrder.h"

#include <algorithm>

namespace Halden
{
namespace
{
// Unlike the module table, the sound has the compressor before the shaper.
constexpr ModuleOrder::Slots orderOfEqualPositions {
    ModuleId::eq1,         ModuleId::color,   ModuleId::compressor,
    ModuleId::shaper,      ModuleId::deesser, ModuleId::eq2,
    ModuleId::delay,       ModuleId::reverb,  ModuleOrder::matchingEqSlot,
    ModuleId::limiter,     ModuleId::clipper, ModuleId::eq3,
    ModuleId::compressor2, ModuleId::lofi,    ModuleId::cassette,
    ModuleId::gate
};

constexpr double keyAfterEveryModule = 10000.0;
} // namespace

void ModuleOrder::setPosition (ModuleId module, int position)
{
    positions[static_cast<std::size_t> (module)] = position;
    sort();
}

bool ModuleOrder::isLast (ModuleId module) const
{
    const int own = positions[static_cast<std::size_t> (module)];
    // Counts the module itself, so 1 means nobody shares or exceeds its position.
    return std::ranges::count_if (positions, [own] (int position) { return position >= own; }) == 1;
}

double ModuleOrder::getKey (ModuleId slot) const
{
    if (slot != matchingEqSlot)
        return positions[static_cast<std::size_t> (slot)];

    // With the limiter at 4 the key is 3.5: after everything at 3, before everything at 4.
    return contains (ModuleId::limiter) ? getKey (ModuleId::limiter) - 0.5 : keyAfterEveryModule;
}

void ModuleOrder::sort()
{
    // Restarting from the fixed order makes the result depend on the positions alone, not on the
    // sequence of earlier changes.
    slots = orderOfEqualPositions;
    std::ranges::stable_sort (slots, {}, [this] (ModuleId slot) { return getKey (slot); });
}
} // namespace Halden
