/*
 * Upgrades an older program in the three calls around its reading: beforeRead forgets the previous
 * program's retired values, handleUnknownParameter collects those of this one, and afterRead
 * applies them. Metadata is brought into range first, since later steps sort and renumber the
 * positions. The other steps run only for versions before the one that introduced their feature.
 * Steps that serve both layouts name parameters by host index and translate them through
 * indexInLayout.
 */
#include "korvex/product/ProgramUpdateHandler.h"

#include "korvex/product/HostParameterTable.h"
#include "korvex/product/ParameterBlocks.h"
#include "korvex/product/ProfileLayout.h"
#include "korvex/product/PrototypeProgram.h"
#include "korvex/product/keys/ProgramKeys.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

using Halden::Program;

namespace
{
// The first program versions that have each of these.
constexpr int bandpassSwitchVersion = 2050;
constexpr int freeChainVersion = 3000;
constexpr int bandShapeVersion = 3100;

constexpr float switchedOn = 0.5f;

// Both are normalised parameter values.
struct BandSetting
{
    float shape;
    float bandwidth;
};

/** A band's bandwidth used to be a selection of eleven: a low shelf, nine bells and a high shelf. */
BandSetting settingOfSelection (float selection)
{
    constexpr std::array bellBandwidths { 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 2.0f, 4.0f, 8.0f, 20.0f };
    constexpr float numSteps = 11.0f, lowShelfStep = 0.0f, highShelfStep = 10.0f;
    constexpr float lowShelfShape = 0.6666667f, highShelfShape = 0.8333333f, bellShape = 1.0f;
    constexpr float shelfBandwidth = 0.19130607f; // about 0.7071 on the bandwidth's range

    // A selection of 0.5 gives 5.5 and so step 5, the fifth bell, with a bandwidth of 1.0. A full
    // selection of 1.0 gives 11, one past the last step, and counts as the high shelf.
    const float step = std::trunc (numSteps * selection);

    if (step == lowShelfStep)
        return { lowShelfShape, shelfBandwidth };

    if (step == highShelfStep || step == numSteps)
        return { highShelfShape, shelfBandwidth };

    // A step outside the list, as from a selection of -0.2, must not index the array, and becomes
    // a bell with a bandwidth of 1.0.
    const bool isBell = step > lowShelfStep && step < highShelfStep;
    return { bellShape,
             eqBandwidthRange.normalise (isBell ? bellBandwidths[static_cast<std::size_t> (step) - 1] : 1.0f) };
}

int getPosition (const Program& program, std::string_view key)
{
    return Halden::json::asInt (program.getMetadataValue (key));
}

/** A module's position key, with the number that it is ordered by. */
template <typename Rank>
struct RankedModule
{
    Rank rank;
    std::string_view positionKey;
};
} // namespace

std::unique_ptr<ProgramUpdateHandler> ProgramUpdateHandler::create (bool useProfileLayout)
{
    return std::make_unique<ProgramUpdateHandler> (useProfileLayout);
}

void ProgramUpdateHandler::beforeRead (Program&, const Halden::Json*)
{
    // One handler serves many reads; without this, the group switches and ranks of the last
    // program would be applied to the next.
    retiredValues.clear();
}

void ProgramUpdateHandler::handleUnknownParameter (Program&, const Program::Parameter& parameter)
{
    // If a name comes twice, emplace keeps the first value.
    retiredValues.emplace (parameter.getName(), parameter.value);
}

void ProgramUpdateHandler::afterRead (Program& program)
{
    keepEntriesInRange (program);
    const int version = program.getVersion();

    // Profiles are passed over: the index is one of the host layout, and their prototype already
    // has this switch at 1.
    if (version < bandpassSwitchVersion && ! useProfileLayout)
        program.setParameterValue (ParameterIndex::transientDesignerBandpass, 1.0f);

    if (version < freeChainVersion)
    {
        // The order matters. The group switches clear status values that isInUse reads later, and
        // the dynamics modules must be ordered while they still hold their places, or one that was
        // taken out could pass its 0 on to another.
        applyGroupSwitches (program);
        applyDynamicsOrder (program);
        removeUnusedModules (program);
    }

    if (version < bandShapeVersion)
        splitBandwidthSelections (program);

    // Comes last, so that the defaults take in the upgraded values.
    program.storeCurrentAsDefaults();
}

// A position is a module's place in the chain, or 0 for none: any other number leaves it out. A link of threshold and
// ceiling is an offset of at most 1, or anything below -1 for none.
void ProgramUpdateHandler::keepEntriesInRange (Program& program)
{
    constexpr double largestLinkOffset = 1.0;

    for (const auto& module : ProgramKeys::modulePositions)
    {
        const auto& value = program.getMetadataValue (module.key);
        // Anything but a number becomes -1 and so fails the range test. A stored 2.0 ends as 2,
        // while 2.5, -1 or a text ends as 0.
        const double position = value.is_number() ? value.get<double>() : -1.0;
        const bool isPlace = position >= 0.0 && position <= numModules && position == std::trunc (position);

        // The program's own setter would see the 2.0 that it holds as 2 already.
        if (! isPlace || ! value.is_number_integer())
            program.ParametricComponent::setMetadataValue (module.key, isPlace ? static_cast<int> (position) : 0);
    }

    // The prototype of profiles has no such entry, hence the check for it. Only the upper side is
    // limited, because values below -1 have a meaning of their own.
    if (const auto* link = ProgramKeys::linkThresholdCeiling; program.hasMetadata (link))
        if (Halden::json::asDouble (program.getMetadataValue (link), 0.0) > largestLinkOffset)
            program.setMetadataValue (link, ProgramValues::defaultLinkThresholdCeiling);
}

void ProgramUpdateHandler::applyGroupSwitches (Program& program) const
{
    using namespace ParameterIndex;

    const auto switchOffWith = [&] (const std::string& groupSwitch, std::initializer_list<int> moduleSwitches)
    {
        // A missing group switch counts as on, since value_or then gives 0.5, which is not below
        // the threshold. A group that was off switches its modules off; one that was on leaves
        // their own switches as they are.
        if (findRetiredValue (groupSwitch).value_or (switchedOn) < switchedOn)
            for (const int hostIndex : moduleSwitches)
                program.setParameterValue (indexInLayout (hostIndex), 0.0f);
    };

    switchOffWith ("Effects Status", { delayStatus, reverbStatus });
    switchOffWith ("DynamicsModule Status", { compressorStatus, transientDesignerStatus, deesserStatus });
}

// The three modules share out the places that they already hold, so the rest of the chain does not
// move. With ranks 0.0, 0.5 and 1.0 and places 5, 3 and 4, the compressor gets 3, the shaper 4 and
// the deesser 5. Unless all three ranks were read, nothing changes.
void ProgramUpdateHandler::applyDynamicsOrder (Program& program) const
{
    const auto compressor = findRetiredValue ("CompressorModulePosition");
    const auto shaper = findRetiredValue ("TransientDesignerModulePosition");
    const auto deesser = findRetiredValue ("DeesserModulePosition");

    if (! compressor || ! shaper || ! deesser)
        return;

    std::vector<RankedModule<float>> modules { { *compressor, ProgramKeys::modulePositionCompressor },
                                               { *shaper, ProgramKeys::modulePositionTransientShaper },
                                               { *deesser, ProgramKeys::modulePositionDeesser } };
    std::vector<int> positions;

    for (const auto& module : modules)
        positions.push_back (getPosition (program, module.positionKey));

    // Stable, so modules of equal rank keep the order in which they are listed above.
    std::ranges::stable_sort (modules, {}, &RankedModule<float>::rank);
    std::ranges::sort (positions);

    for (std::size_t place = 0; place < modules.size(); ++place)
        program.setMetadataValue (modules[place].positionKey, positions[place]);
}

// Gives unused modules the position 0 and closes the gaps that they leave: places 1, 2, 3 and 4
// with the second module unused become 1, 0, 2 and 3.
void ProgramUpdateHandler::removeUnusedModules (Program& program) const
{
    std::vector<RankedModule<int>> modules;

    for (const auto& module : ModuleDescriptions::getAll())
        modules.push_back (
            { isInUse (program, module) ? getPosition (program, module.positionKey) : 0, module.positionKey });

    std::ranges::stable_sort (modules, {}, &RankedModule<int>::rank);
    int lastPosition = 0;

    // The zeros were sorted to the front and stay 0. Modules that shared a place get separate ones
    // here, in the order of ModuleDescriptions::getAll.
    for (const auto& [position, key] : modules)
        program.setMetadataValue (key, position > 0 ? ++lastPosition : position);
}

void ProgramUpdateHandler::splitBandwidthSelections (Program& program) const
{
    for (const auto& eq : eqParameterBlocks)
    {
        for (int number = 0; number < EqParameterBlock::numBands; ++number)
        {
            const auto band = eq.getBand (number);
            // Read before the writes below, because the same parameter holds the old selection now
            // and the new bandwidth afterwards.
            const auto setting = settingOfSelection (program.getParameterValue (indexInLayout (band.bandwidth)));

            program.setParameterValue (indexInLayout (band.shape), setting.shape);
            program.setParameterValue (indexInLayout (band.bandwidth), setting.bandwidth);
            program.setParameterValue (indexInLayout (band.slope), 0.0f);
        }
    }
}

bool ProgramUpdateHandler::isInUse (const Program& program, const ModuleDescription& module) const
{
    if (program.getParameterValue (indexInLayout (module.statusParameterIndex)) >= switchedOn)
        return true;

    // The comparisons below use host indices as they are, which would name other parameters in a
    // profile. There the status alone decides.
    if (useProfileLayout)
        return false;

    // A module that is off but was adjusted stays, so that the user can switch it on again.
    const auto& reference = getPrototypeProgram();
    // Compared exactly, so even the smallest difference from the prototype's default keeps the
    // module in the chain.
    const auto parameterDiffers = [&] (int index)
    { return program.getParameterValue (index) != reference.getParameterDefaultValue (index); };
    const auto modelDiffers = [&] (const std::string& key)
    { return program.getMetadataValue (key) != reference.getMetadataValue (key); };

    return std::ranges::any_of (module.parameterIndices, parameterDiffers)
           || std::ranges::any_of (module.modelKeys, modelDiffers);
}

std::optional<float> ProgramUpdateHandler::findRetiredValue (const std::string& name) const
{
    const auto found = retiredValues.find (name);
    return found != retiredValues.end() ? std::optional (found->second) : std::nullopt;
}

// In the profile layout this is -1 for a host parameter that profiles lack.
int ProgramUpdateHandler::indexInLayout (int hostIndex) const
{
    return useProfileLayout ? ProfileLayout::getProfileIndex (hostIndex) : hostIndex;
}
