/*
 * Translates between model paths and the unit, type and length that the selector shows, and finds
 * the next model for an arrow or a menu choice. A step describes the current path, looks for a
 * neighbour in the pack's names and composes a new path, mostly through choose. The layout decides
 * which path level plays which part. Nothing here changes the pack or stores a model; the caller
 * writes the result.
 */
#include "ui/panels/space/ResponseCatalogue.h"

#include <algorithm>

namespace
{
constexpr auto delayFolder = "Default";

/** From a name that is not among them, forwards gives the first and backwards the last. There must be names. */
const std::string& getNeighbour (const IRDescriptor::Names& names, const std::string& name, int direction)
{
    const auto found = names.find (name);

    // An unknown name is found at end(), so both it and the first name lead to the last one.
    if (direction < 0)
        return *std::prev (found == names.begin() ? names.end() : found);

    // The test for end() has to come first, as std::next must not be called on it.
    return found == names.end() || std::next (found) == names.end() ? *names.begin() : *std::next (found);
}
} // namespace

// "Hall/Big/2.0s.wav" gives "Hall", "Big" and "2.0s", as only the last dot is cut. Plain "Hall"
// gives "Hall" three times.
std::array<std::string, 3> splitModelName (std::string_view model)
{
    // Where nothing is found, npos + 1 is the start of the text.
    const auto afterFirstSlash = model.substr (model.find ('/') + 1);
    const auto fileName = model.substr (model.rfind ('/') + 1);

    return { std::string (model.substr (0, model.find ('/'))),
             std::string (afterFirstSlash.substr (0, afterFirstSlash.find ('/'))),
             std::string (fileName.substr (0, fileName.rfind ('.'))) };
}

ResponseCatalogue::ResponseCatalogue (std::shared_ptr<const IRDescriptor> packToOffer, Layout packLayout)
    : pack (std::move (packToOffer)),
      layout (packLayout)
{
}

ResponseCatalogue::Choice ResponseCatalogue::describe (std::string_view model) const
{
    // The parts are not checked against the pack, so callers must expect names that it lacks.
    const auto [folder, name, variant] = splitModelName (model);
    return hasLengths() ? Choice { folder, name, variant } : Choice { name, variant, {} };
}

const IRDescriptor::Names& ResponseCatalogue::getUnits() const
{
    return hasLengths() ? pack->getFolders() : pack->getNames (delayFolder);
}

const IRDescriptor::Names& ResponseCatalogue::getTypes (const std::string& unit) const
{
    return hasLengths() ? pack->getNames (unit) : pack->getVariants (delayFolder, unit);
}

const IRDescriptor::Names& ResponseCatalogue::getLengths (const Choice& choice) const
{
    return pack->getVariants (choice.unit, choice.type);
}

ResponseCatalogue::Model ResponseCatalogue::choose (const std::string& unit, const std::string& type,
                                                    std::string_view currentModel) const
{
    if (! hasLengths())
        return IRDescriptor::composeEntryPath (delayFolder, unit, type);

    const auto& lengths = pack->getVariants (unit, type);

    if (lengths.empty())
        return {};

    const auto length = describe (currentModel).length;
    // A path with fewer than two slashes repeats a level as its length, so the count keeps such a
    // repeat from passing as a real one.
    const bool keepsLength = std::ranges::count (currentModel, '/') == 2 && lengths.contains (length);
    return IRDescriptor::composeEntryPath (unit, type, keepsLength ? length : *lengths.begin());
}

ResponseCatalogue::Model ResponseCatalogue::stepUnit (std::string_view model, int direction) const
{
    if (getUnits().empty())
        return {};

    // The neighbour is one of the catalogue's own names, never the described one.
    const auto current = describe (model);
    const auto& unit = getNeighbour (getUnits(), current.unit, direction);
    const auto& types = getTypes (unit);
    // A new unit starts at its first type, while choose keeps the length if it can.
    return types.empty() ? Model() : choose (unit, *types.begin(), model);
}

ResponseCatalogue::Model ResponseCatalogue::stepType (std::string_view model, int direction) const
{
    if (getUnits().empty())
        return {};

    const auto current = describe (model);
    // An unknown unit is replaced by the first, so that an arrow still leads to a model in the
    // pack.
    const auto& unit = getUnits().contains (current.unit) ? current.unit : *getUnits().begin();
    const auto& types = getTypes (unit);
    return types.empty() ? Model() : choose (unit, getNeighbour (types, current.type, direction), model);
}

ResponseCatalogue::Model ResponseCatalogue::stepLength (std::string_view model, int direction) const
{
    // Makes sense only in the reverb layout, and the selector adds these arrows only there. Unlike
    // stepType, it does not fall back to the first unit.
    const auto current = describe (model);
    const auto& lengths = getLengths (current);

    if (lengths.empty())
        return {};

    return IRDescriptor::composeEntryPath (current.unit, current.type,
                                           getNeighbour (lengths, current.length, direction));
}
