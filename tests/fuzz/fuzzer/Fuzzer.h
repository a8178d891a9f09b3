#pragma once

#include "fuzz/targets/Target.h"

#include <chrono>
#include <set>

namespace fuzz
{
/** Feeds a target with mutations of the inputs that have reached new code.

    Its folder holds those inputs in "corpus", where the next session finds them, and the first input for each
    exception in "findings". A crash or a hang ends the process, and leaves its input in the file "running".
*/
class Fuzzer
{
public:
    Fuzzer (const TargetEntry& entry, platform::Path workFolder);

    /** Prints each finding, and the totals. True if nothing was found. */
    bool runFor (std::chrono::seconds duration);

private:
    /** Whether the input reached new code without a fault. */
    bool execute (const std::string& input);
    platform::Path save (const char* subFolder, const std::string& input) const;

    const TargetEntry& entry;
    const platform::Path folder;
    const std::unique_ptr<Target> target;
    std::set<std::string> findings;
    long numExecutions = 0, numTaken = 0;
};
} // namespace fuzz
