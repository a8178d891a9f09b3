#pragma once

#include "halden/juce_ext/application/AudioApplication.h"
#include "korvex/presets/banks/ProgramBankManagerStore.h"
#include "korvex/tracing/TraceMode.h"

/** Where a trace is to be saved, and what the user says about it. */
struct TraceSaveRequest
{
    TraceMode mode = TraceMode::signalChain;
    std::string bank, name;

    /** Texts by their program keys. */
    std::map<std::string, std::string> attributes;
};

/** The manager that holds the traces of a mode. */
ProgramBankManager& getTraceManager (ProgramBankManagerStore& store, TraceMode mode);

/** Stores the current program as a trace, then loads that trace (a signal chain) or a preset that refers to it.
    Returns the bank manager's error text; the current program changes only when that is empty.
*/
juce::String saveCurrentTrace (Halden::juce_ext::AudioApplication& application, ProgramBankManagerStore& store,
                               const TraceSaveRequest& request);
