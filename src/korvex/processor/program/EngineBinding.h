#pragma once

#include "korvex/engine/KorvexTracer.h"
#include "korvex/presets/banks/ProgramBankManagerStore.h"

/** Takes the current program's parameters and entries to the engine, and resolves its references to saved traces. */
class EngineBinding
{
public:
    EngineBinding (const Halden::Program& currentProgram, Halden::KorvexTracer& engineToDrive,
                   ProgramBankManagerStore& bankStore);

    /** Keeps the value inside the engine's range. For any thread: it neither allocates nor waits. */
    void sendParameter (int hostIndex, float value) const;

    Halden::Result validateEntry (const std::string& key, const Halden::Json& value) const;

    /** For an entry that the program already holds. May load files and build models. */
    void sendEntry (const std::string& key, const Halden::Json& value) const;

    /** A load passes over a delay or reverb response that is not in its pack. This has the default play in its place,
            rather than whatever the program before had chosen.
        */
    void replaceUnknownResponses() const;

private:
    void sendCompressorModel (const char* modelKey, const char* descriptionKey, const Halden::Json& model) const;
    void sendColourModel (const Halden::Json& model) const;
    void sendDescription (const char* modelKey, const std::string& descriptionKey, const Halden::Json& value) const;

    const Halden::Program& program;
    Halden::KorvexTracer& engine;
    ProgramBankManagerStore& store;
    const Halden::ParameterBinder& parameterBinder = Halden::getHostToEngineBinder();
};
