#pragma once

#include "halden/core/programs/Program.h"

#include <juce_core/juce_core.h>

class ProgramBankManagerStore;

/** A signal chain may refer to compressor and model traces that are stored apart. Whoever downloads it
    does not have those, so they are copied into the chain before it is uploaded.
*/
namespace TraceMerging
{
bool hasReferences (const Halden::Program& chain);

/** Fails, with a text for the user, when a trace is missing or is the work of a third user. */
juce::Result checkReferences (const Halden::Program& chain, const std::string& uploaderId,
                              ProgramBankManagerStore& store);

/** False, with the chain unchanged, when a trace is missing. */
bool mergeReferences (Halden::Program& chain, ProgramBankManagerStore& store);
} // namespace TraceMerging
