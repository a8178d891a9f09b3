#pragma once

#include "platform/Path.h"

#include <juce_core/juce_core.h>

namespace support
{
/** In a test program that a SqliteLockHolder started: holds the locks until it is ended, and never returns. */
void holdSqliteLocksIfAsked (int argc, char** argv);

/** A second process that holds SQLite's lock bytes on a database file, as another host's plug-in does inside a
    transaction: every connection of this process finds the file busy until the holder goes. Or one that holds the
    lock that a process takes while it opens the database, as one that is slow to open does. For JUCE test programs.
*/
class SqliteLockHolder
{
public:
    static constexpr auto option = "--hold-sqlite-locks=";
    static constexpr auto openingOption = "--hold-opening-lock=";
    static constexpr auto holdingLine = "Holding the locks";

    enum class Lock
    {
        lockBytes,
        opening
    };

    /** Starts this program again as the holder, and returns once it holds the locks. */
    explicit SqliteLockHolder (const platform::Path& database, Lock lock = Lock::lockBytes)
    {
        const auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
        const juce::String chosen = lock == Lock::lockBytes ? option : openingOption;
        started = holder.start (juce::StringArray { program, chosen + juce::String (platform::toUtf8 (database)) });

        for (char next = 0; started && ! output.ends_with (holdingLine); output += next)
            started = holder.readProcessOutput (&next, 1) == 1;
    }

    /** Lets go: the system frees the locks of a process that ends. */
    ~SqliteLockHolder() { release(); }

    bool isHolding() const { return started && holder.isRunning(); }
    const std::string& getOutput() const { return output; }

    void release()
    {
        if (std::exchange (started, false))
        {
            holder.kill();
            holder.waitForProcessToFinish (10000);
        }
    }

private:
    juce::ChildProcess holder;
    std::string output;
    bool started = false;
};
} // namespace support
