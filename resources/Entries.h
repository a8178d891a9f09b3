#pragma once

#include <juce_core/juce_core.h>

#include <map>

namespace Resources
{
/** The files of one archive by name. Being ordered, they always give the same archive. */
using Entries = std::map<juce::String, juce::MemoryBlock>;
} // namespace Resources
