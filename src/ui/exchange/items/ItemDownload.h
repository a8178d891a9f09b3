#pragma once

#include "lumen/LumenPluginInterface.h"
#include "lumen/client/LumenClient.h"

/** One file of an exchange item, on its way into the library or the plug-in. */
struct DownloadedItem
{
    std::string id;
    std::string name; ///< legal as a file name
    std::string entityType;
    juce::MemoryBlock data {};
    std::shared_ptr<LumenPluginInterface::ProgramInterface> program {};
};

/** The files of one item: its own, or those of every trace in a folder. */
struct DownloadBatch
{
    enum class Purpose
    {
        save,
        audition
    };

    /** The files that an item consists of, without their data. */
    static std::vector<DownloadedItem> listFiles (const LumenEntity&);

    /** Blocks for the addresses and then for each file. It stops at the first failure. */
    static DownloadBatch fetch (const LumenClient&, const LumenEntity&, Purpose);

    /** Gives every item its program, stamped with where it came from. Returns the batch's first error, if any. */
    juce::String parse (LumenPluginInterface&, const std::string& uploaderName);

    std::vector<DownloadedItem> items; ///< empty unless the exchange has handed out the addresses
    juce::String errorText;
    bool wasCounted = false; ///< the exchange counts a download when it hands out the addresses
};

bool isTraceFolder (const LumenEntity&);

/** A name from the user or from the exchange as the name of a file or folder. The result may be empty. */
juce::String cleanLibraryName (const juce::String& name);
