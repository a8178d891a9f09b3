#pragma once

#include <array>
#include <string>
#include <vector>

/** The chain's modules. Modules that claim the same position keep this order. */
enum class ModuleId
{
    eq1 = 0,
    color,
    shaper,
    compressor,
    deesser,
    eq2,
    delay,
    reverb,
    limiter,
    clipper,
    eq3,
    compressor2,
    lofi,
    cassette,
    gate,
    none
};

inline constexpr int numModules = static_cast<int> (ModuleId::none);

/** What belongs to one module. Profiles hold its position and its models under the same keys as programs do. */
struct ModuleDescription
{
    ModuleId id;
    std::string name;
    int statusParameterIndex;
    int profileStatusIndex;
    std::string positionKey; ///< a program entry: 1 is the first slot, 0 is outside the chain
    std::string lockKey;     ///< a session entry: while it is true, profiles leave the module alone

    /** The module's other host parameters that a profile carries, and beside them their places in a profile. */
    std::vector<int> parameterIndices;
    std::vector<int> profileParameterIndices;

    std::vector<std::string> modelKeys;
};

/** The table of the fifteen modules. It never changes, so any thread may read it. */
class ModuleDescriptions
{
public:
    /** In the order of the ids. */
    static const std::array<ModuleDescription, numModules>& getAll();

    /** Throws `std::out_of_range` for `ModuleId::none`. */
    static const ModuleDescription& get (ModuleId id) { return getAll().at (static_cast<std::size_t> (id)); }
};
