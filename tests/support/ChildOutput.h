#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace support
{
/** Adds what a child process writes to output until it ends, and says whether it ended within the time.
    On Windows JUCE stops reading when it finds the pipe empty and then the process gone, which loses what the process
    wrote between those two looks: what is left in the pipe is read once more after the end.
*/
inline bool readUntilEnded (juce::ChildProcess& process, std::string& output, int timeoutMs = -1)
{
    output += process.readAllProcessOutput().toStdString();

    if (! process.waitForProcessToFinish (timeoutMs))
        return false;

    output += process.readAllProcessOutput().toStdString();
    return true;
}
} // namespace support
