#pragma once

#include "halden/core/programs/Program.h"
#include "korvex/product/ProgramTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The fields in which a trace's describing texts are edited; which there are depends on its type. */
namespace PresetInfoForm
{
void addFields (juce::AlertWindow&, ProgramType, const Halden::Program& trace);

/** By metadata key. A category that the list does not offer is left out, unless the user has picked another. */
std::map<std::string, std::string> readFields (const juce::AlertWindow&);
} // namespace PresetInfoForm
