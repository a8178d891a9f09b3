#pragma once

#include "korvex/product/ProgramTypes.h"

#include <string>

/** What the colour and compressor panels ask of the editor, which they find among their parents. */
class TraceBrowserHost
{
public:
    struct Request
    {
        ProgramType type;
        bool forSecondCompressor;

        /** The trace to select; both are empty when no stored trace plays. */
        std::string bank, name;
    };

    virtual ~TraceBrowserHost() = default;

    /** Opens the trace browser on that type, with its search and filters cleared. */
    virtual void browseStoredTraces (const Request&) = 0;
};
