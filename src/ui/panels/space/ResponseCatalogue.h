#pragma once

#include "korvex/modules/space/IRDescriptor.h"

#include <array>
#include <string_view>
#include <vector>

/** The three levels of "folder/name/variant.wav". Levels that the text lacks are empty, or repeat the last one. */
std::array<std::string, 3> splitModelName (std::string_view model);

/** A pack of impulse responses as a panel offers it: units, their types and, in the reverb, each type's lengths.
    A model is the path of a pack entry. Every step wraps around, and gives nothing when there is nowhere to go. */
class ResponseCatalogue
{
public:
    enum class Layout
    {
        reverb, ///< unit/type/length.wav
        delay   ///< Default/unit/type.wav
    };

    struct Choice
    {
        std::string unit, type, length;
    };

    using Model = std::optional<std::string>;

    ResponseCatalogue (std::shared_ptr<const IRDescriptor> pack, Layout layout);

    bool hasLengths() const { return layout == Layout::reverb; }
    Choice describe (std::string_view model) const;

    const IRDescriptor::Names& getUnits() const;
    const IRDescriptor::Names& getTypes (const std::string& unit) const;
    const IRDescriptor::Names& getLengths (const Choice&) const;

    /** Keeps the current model's length if the type has it, and otherwise takes the type's first. */
    Model choose (const std::string& unit, const std::string& type, std::string_view currentModel) const;

    // The direction is -1 or 1.
    Model stepUnit (std::string_view model, int direction) const;
    Model stepType (std::string_view model, int direction) const;
    Model stepLength (std::string_view model, int direction) const;

private:
    const std::shared_ptr<const IRDescriptor> pack;
    const Layout layout;
};
