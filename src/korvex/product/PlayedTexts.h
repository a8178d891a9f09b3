#pragma once

#include "halden/core/parameters/ParametricComponent.h"

#include <optional>
#include <string>
#include <string_view>

/** The kind of model that a compressor module plays, which some of its texts depend on. */
enum class CompressorKind
{
    fet,    ///< reads its ratio as it is, and ignores its knee
    vca,    ///< reads its ratio control as a slope
    traced, ///< plays the traced model's own controls
};

/** What the texts of these parameters depend on besides their own value. Any thread may read it. */
struct PlayedTextContext
{
    const Halden::ParametricComponent& layout; ///< the parameters' ranges
    const Halden::ParametricComponent& values; ///< the normalised values that play
    CompressorKind compressor, compressor2;
    double chainRate; ///< the rate at which the modules run
};

/** Whether a parameter's text is one of those below, rather than its plain value in its own range and unit. */
bool hasPlayedText (int index, const PlayedTextContext& context);

/** The text of such a parameter at a normalised position: what plays there, in the unit that plays. */
std::string getPlayedText (int index, float position, const PlayedTextContext& context);

/** The share of the processed signal in each of two channels that a balance mixes, "100% L | 50% R": from the middle
    on, the second channel keeps all of it and the first less and less. The panels show the same. */
std::string getBalanceText (float position, std::string_view firstChannel, std::string_view secondChannel);

/** The position that a typed text names for such a parameter, with or without its unit and in any letter case; none
    where it names no value. */
std::optional<float> readPlayedText (int index, std::string_view typed, const PlayedTextContext& context);
